// The help pages: all embedded, all readable by the help window, and every link between them
// (page and anchor) leads somewhere.
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Every page path is this prefix plus a bare file name, so the names from EmbeddedPages and the
// relative link paths can be joined to it directly.
const QString HelpRoot = QStringLiteral(":/help/");

// The pages the program opens by name: the contents and the dialogs' topics.
const char* const NamedPages[] = {"contents.html", "TovGoS.htm", "TovHiH.htm", "TovOpt.htm", "TovThm.htm"};

// Returns null when the resource cannot be opened, and each caller asserts on that; otherwise the
// bytes are read as UTF-8 and parsed into a QTextDocument, the same rich-text model a QTextBrowser
// shows.
std::unique_ptr<QTextDocument> LoadPage(const QString& file)
{
    QFile f(HelpRoot + file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto doc = std::make_unique<QTextDocument>();
    doc->setHtml(QString::fromUtf8(f.readAll()));
    return doc;
}

// Hrefs is a list and keeps repeats, since each is checked on its own; Anchors is a set because it
// is only asked whether a name is in it.
struct PageLinks {
    QStringList Hrefs;
    QSet<QString> Anchors;
};

// Links and anchors live on character formats, so every fragment of every block is visited; one
// link split over fragments of different formats is collected once per fragment.
PageLinks CollectLinks(const QTextDocument& doc)
{
    PageLinks links;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.anchorHref().isEmpty())
                links.Hrefs << format.anchorHref();
            for (const QString& name : format.anchorNames())
                links.Anchors.insert(name);
        }
    }
    return links;
}

QStringList EmbeddedPages() { return QDir(HelpRoot).entryList(QDir::Files); }

TEST(HelpPages, SourceFolderAndResourcesHoldTheSamePages)
{
    // The folder comes from a build-time macro; both lists are sorted first, so only a file
    // missing on one side, not a difference in order, fails the comparison.
    QStringList source = QDir(QStringLiteral(TOVAK_RES_SOURCE_DIR "/help")).entryList(QDir::Files);
    QStringList embedded = EmbeddedPages();
    source.sort();
    embedded.sort();
    EXPECT_EQ(source, embedded);
    for (const char* page : NamedPages)
        EXPECT_TRUE(embedded.contains(QLatin1String(page))) << page;
}

TEST(HelpPages, EveryPageParsesWithTitleAndText)
{
    for (const QString& page : EmbeddedPages()) {
        SCOPED_TRACE(page.toStdString());
        const auto doc = LoadPage(page);
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->metaInformation(QTextDocument::DocumentTitle).trimmed().isEmpty());
        // More than 200 characters of trimmed text, which rules out an empty or stub page.
        EXPECT_GT(doc->toPlainText().trimmed().size(), 200);
    }
}

TEST(HelpPages, EveryRelativeLinkReachesAnEmbeddedPageAndAnchor)
{
    int checked = 0;
    for (const QString& page : EmbeddedPages()) {
        const auto doc = LoadPage(page);
        ASSERT_TRUE(doc);
        for (const QString& href : CollectLinks(*doc).Hrefs) {
            SCOPED_TRACE((page + " -> " + href).toStdString());
            const QUrl url(href);
            // The help window shows only our own pages; links that leave them would be dead.
            ASSERT_TRUE(url.scheme().isEmpty() && url.isRelative());
            // A link with only a fragment, such as "#top", has an empty path and refers to its own
            // page; "TovOpt.htm#sound" gives the path "TovOpt.htm" and the fragment "sound".
            const QString target = url.path().isEmpty() ? page : url.path();
            ASSERT_TRUE(QFile::exists(HelpRoot + target));
            if (url.hasFragment()) {
                const auto targetDoc = LoadPage(target);
                ASSERT_TRUE(targetDoc);
                EXPECT_TRUE(CollectLinks(*targetDoc).Anchors.contains(url.fragment()));
            }
            ++checked;
        }
    }
    // Without this, finding no links at all would let the test pass without checking anything.
    EXPECT_GT(checked, 0);
}

TEST(HelpPages, ContentsLinksEachTopicAndEachTopicLinksBack)
{
    const auto contents = LoadPage(QStringLiteral("contents.html"));
    ASSERT_TRUE(contents);
    const QStringList fromContents = CollectLinks(*contents).Hrefs;
    for (const char* page : NamedPages) {
        const QString topic = QLatin1String(page);
        if (topic == QLatin1String("contents.html"))
            continue;
        SCOPED_TRACE(page);
        EXPECT_TRUE(fromContents.contains(topic));
        const auto doc = LoadPage(topic);
        ASSERT_TRUE(doc);
        // Only the exact href "contents.html" counts; "contents.html#top" would not.
        EXPECT_TRUE(CollectLinks(*doc).Hrefs.contains(QStringLiteral("contents.html")));
    }
}

}   // namespace

// Fails if the help resources are not linked into the test program.
TEST(Resources, AreEmbeddedInTheProgram) { EXPECT_TRUE(QFile::exists(":/help/contents.html")); }
