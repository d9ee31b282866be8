#include "imgutil/dialogs/ListFit.h"

#include "imgutil/dialogs/PanelControls.h"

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
        , Dialog(&dialog)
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
        if (event->type() == QEvent::Show || event->type() == QEvent::FontChange)
            Later(true);
        else if (event->type() == QEvent::Resize)
            Later(false);
        return false;
    }

private:
    void Watch(QAbstractItemModel* model)
    {
        if (!model)
            return;
        const auto later = [this] { Later(true); };
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
    }

    // A new size of the dialog is fitted to without making the dialog wider: the player may have
    // made it narrower. New texts and a new font may widen it.
    void Later(bool mayWiden)
    {
        MayWiden = MayWiden || mayWiden;
        Pending.start();
    }

    void Fit()
    {
        FitSideBar();
        const int hidden = FitColumns();
        if (hidden > 0 && MayWiden && Tree->isVisible())
            Widen(hidden);
        MayWiden = false;
    }

    // Makes the dialog wider by `extra`, as far as its screen has room, keeping its middle where it
    // was unless that would take it off the screen.
    void Widen(int extra)
    {
        if (!Dialog)
            return;
        const QRect area = ScreenArea(*Dialog);
        if (!area.isValid())
            return;
        const int width = std::min(Dialog->width() + extra, area.width() - FrameAllowance.width());
        if (width <= Dialog->width())
            return;
        const QRect frame = Dialog->frameGeometry();
        // Before the dialog is first shown its frame is not known: room is kept for one.
        const int frameExtra =
            frame.width() > Dialog->width() ? frame.width() - Dialog->width() : FrameAllowance.width() / 2;
        int x = frame.x() - (width - Dialog->width()) / 2;
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - width - frameExtra));
        Dialog->resize(width, Dialog->height());
        Dialog->move(x, frame.y());
    }

    // Answers how much wider the columns are than the list: that much of them is behind its
    // scroll bar.
    int FitColumns()
    {
        if (!Tree)
            return 0;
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
        const int room = Tree->viewport()->width();
        header->resizeSection(0, std::max(name, room - others));
        return name + others - room;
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

    QPointer<QFileDialog> Dialog;
    QPointer<QTreeView> Tree;
    QPointer<QListView> SideBar;
    QPointer<QSplitter> Splitter;
    QTimer Pending;
    bool MayWiden = false;
};

}   // namespace

void FitListToTexts(QFileDialog& dialog) { new TListFit(dialog); }

}   // namespace GrlImgUt
