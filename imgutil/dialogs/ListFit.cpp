#include "imgutil/dialogs/ListFit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace GrlImgUt {

namespace {

// Lives as a child of the dialog and fits again whenever the list's width or what it lists
// changes; a burst of changes is fitted once.
class TListFit : public QObject {
public:
    explicit TListFit(QFileDialog& dialog)
        : QObject(&dialog)
        , Tree(dialog.findChild<QTreeView*>("treeView"))
        , SideBar(dialog.findChild<QListView*>("sidebar"))
        , Splitter(dialog.findChild<QSplitter*>("splitter"))
    {
        Pending.setSingleShot(true);
        Pending.setInterval(0);
        connect(&Pending, &QTimer::timeout, this, [this] { Fit(); });
        dialog.installEventFilter(this);
        if (Tree) {
            Tree->viewport()->installEventFilter(this);
            Watch(Tree->model());
        }
        if (SideBar)
            Watch(SideBar->model());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize
            || event->type() == QEvent::FontChange)
            Pending.start();
        return false;
    }

private:
    void Watch(QAbstractItemModel* model)
    {
        if (!model)
            return;
        const auto later = [this] { Pending.start(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
    }

    void Fit()
    {
        FitSideBar();
        FitColumns();
    }

    void FitColumns()
    {
        if (!Tree)
            return;
        const QAbstractItemView* view = Tree;   // where what a column needs is public
        QHeaderView* header = Tree->header();
        int others = 0;
        for (int i = 1; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const int width = std::max(view->sizeHintForColumn(i), header->sectionSizeHint(i));
            header->resizeSection(i, width);
            others += width;
        }
        const int name = std::max(view->sizeHintForColumn(0), header->sectionSizeHint(0));
        header->resizeSection(0, std::max(name, Tree->viewport()->width() - others));
    }

    void FitSideBar()
    {
        if (!SideBar || !Splitter || Splitter->count() < 2 || Splitter->indexOf(SideBar) != 0)
            return;
        const QList<int> sizes = Splitter->sizes();
        const int room = sizes.value(0) + sizes.value(1);
        if (room <= 0)
            return;
        const QAbstractItemView* view = SideBar;
        const int entries = view->sizeHintForColumn(0) + 2 * SideBar->frameWidth()
            + (SideBar->verticalScrollBar()->isVisible() ? SideBar->verticalScrollBar()->width() : 0);
        const int width = std::min(entries, room / 2);
        if (width != sizes.value(0))
            Splitter->setSizes({width, room - width});
    }

    QPointer<QTreeView> Tree;
    QPointer<QListView> SideBar;
    QPointer<QSplitter> Splitter;
    QTimer Pending;
};

}   // namespace

void FitListToTexts(QFileDialog& dialog) { new TListFit(dialog); }

}   // namespace GrlImgUt
