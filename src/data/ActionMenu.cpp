/*
 * Implements a pop-up box of radio items that acts as a context menu for one grid. attachTo
 * gathers the box's direct radio-button children into a button group, numbered by their position.
 * It then installs the box as event filter on each item, the grid and its viewport. eventFilter
 * routes events: item events go to itemEvent, mouse releases on the viewport hide the box or
 * reopen it, and Menu/Shift+F10/Escape on the grid open or close it. While the box is shown, an
 * application-wide filter installed in showEvent and removed in hideEvent lets a press elsewhere
 * close it. A chosen item reaches choose() through the group's idClicked signal; choose() emits
 * itemChosen and, unless keepsChoice_ is set, clears and hides.
 */
#include "ActionMenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QRadioButton>

// The box starts hidden. idClicked delivers the id given in collectItems, which is the item's
// position among the radio children. The filled background keeps the grid from showing through.
ActionMenu::ActionMenu(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    setAutoFillBackground(true);
    hide();
    connect(group_, &QButtonGroup::idClicked, this, &ActionMenu::choose);
}

QString ActionMenu::gridToolTip()
{
    return tr("Right-click a row (or press the Menu key or Shift+F10) for its actions.");
}

void ActionMenu::collectItems()
{
    // Only direct children count; a radio button inside a nested widget is not an item.
    const QList<QRadioButton*> buttons = findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i) {
        QRadioButton* item = buttons.at(i);
        // Buttons already in the group are skipped, so a second attachTo neither re-numbers them
        // nor installs their filter twice.
        if (group_->buttons().contains(item))
            continue;
        // Ids run 0, 1, 2 … by position, and items() depends on them having no gap.
        group_->addButton(item, i);
        item->installEventFilter(this);
        // Strong focus lets moveFocus and the arrow keys land on each item.
        item->setFocusPolicy(Qt::StrongFocus);
        // An item stretches over the box's width: its whole row is what a click chooses.
        item->setSizePolicy(QSizePolicy::Expanding, item->sizePolicy().verticalPolicy());
    }
}

void ActionMenu::attachTo(QAbstractItemView* grid)
{
    collectItems();
    grid_ = grid;
    gridViewport_ = grid->viewport();
    gridViewport_->installEventFilter(this);
    grid->installEventFilter(this);
    grid->setToolTip(grid->toolTip().isEmpty() ? gridToolTip() : grid->toolTip() + QLatin1Char('\n') + gridToolTip());
}

QList<QAbstractButton*> ActionMenu::items() const
{
    QList<QAbstractButton*> buttons;
    // Walks ids upward and stops at the first id with no button, so the list keeps the items'
    // order.
    for (int i = 0; group_->button(i); ++i)
        buttons << group_->button(i);
    return buttons;
}

void ActionMenu::clearChoice()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while every button is cleared.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);
}

void ActionMenu::popupAt(const QPoint& pointer)
{
    // The layout is activated first so that adjustSize, and the clamping below, use the box's
    // current size.
    if (layout())
        layout()->activate();
    adjustSize();
    QPoint at = pointer + QPoint(30, 10);
    // Kept inside the page, as a menu stays on the screen.
    if (const QWidget* page = parentWidget()) {
        // Example: page width 400, box width 150, pointer x 300 gives x 330, clamped to 250. A box
        // wider than the page is clamped to 0, its left edge.
        at.setX(std::max(0, std::min(at.x(), page->width() - width())));
        at.setY(std::max(0, std::min(at.y(), page->height() - height())));
    }
    move(at);
    show();
    raise();
}

void ActionMenu::popupAtCurrentRow()
{
    if (!grid_ || !parentWidget())
        return;
    QModelIndex current = grid_->currentIndex();
    // With no current index but at least one row, the first row is made current so the box opens
    // beside a real row.
    if (!current.isValid() && grid_->model() && grid_->model()->rowCount() > 0) {
        current = grid_->model()->index(0, 0);
        grid_->setCurrentIndex(current);
    }
    const QRect cell = current.isValid() ? grid_->visualRect(current) : QRect();
    // An empty grid has no cell rectangle, so the box opens near the viewport's top-left corner at
    // (4,4).
    const QPoint at = cell.isValid() ? QPoint(cell.left(), cell.center().y()) : QPoint(4, 4);
    // Hidden first so a box already shown elsewhere is moved, with any kept choice cleared.
    hide();
    if (keepsChoice_)
        clearChoice();
    popupAt(gridViewport_->mapTo(parentWidget(), at));
    const QList<QAbstractButton*> all = items();
    if (!all.isEmpty())
        all.first()->setFocus(Qt::PopupFocusReason);
}

void ActionMenu::dismiss()
{
    // Read before hiding, because hiding takes the focus away from the items.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    clearChoice();
    if (hadFocus && grid_)
        grid_->setFocus(Qt::PopupFocusReason);
}

void ActionMenu::choose(int index)
{
    // Read before the signal, since a handler of itemChosen may move the focus.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    emit itemChosen(index);
    if (keepsChoice_)
        return;
    clearChoice();
    hide();
    if (hadFocus && grid_)
        grid_->setFocus(Qt::OtherFocusReason);
}

void ActionMenu::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    // While shown, a click anywhere else closes it.
    qApp->installEventFilter(this);
}

void ActionMenu::hideEvent(QHideEvent* event)
{
    // Removed before the base hide handling, pairing with the install in showEvent.
    qApp->removeEventFilter(this);
    QGroupBox::hideEvent(event);
}

QAbstractButton* ActionMenu::itemAtRow(const QPoint& pos) const
{
    // The tolerance is half the layout spacing plus one pixel. With spacing 6 it is 4 pixels above
    // and below each item. A negative spacing counts as 0, which gives 1.
    const int gap = layout() ? std::max(0, layout()->spacing()) / 2 + 1 : 1;
    for (QAbstractButton* item : items())
        if (item->isVisible() && pos.y() >= item->geometry().top() - gap && pos.y() <= item->geometry().bottom() + gap)
            return item;
    return nullptr;
}

void ActionMenu::mousePressEvent(QMouseEvent* event)
{
    event->accept();  // a press between the items does not reach the page below
}

void ActionMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // The margins and the gaps between the items belong to the nearest item's row.
    if (event->button() == Qt::LeftButton)
        if (QAbstractButton* item = itemAtRow(event->position().toPoint()); item && item->isEnabled())
            item->click();
    event->accept();
}

void ActionMenu::moveFocus(QAbstractButton* from, int step)
{
    const QList<QAbstractButton*> all = items();
    const qsizetype count = all.size();
    // When `from` is not an item, indexOf gives -1 and a step of +1 lands on item 0.
    qsizetype at = all.indexOf(from);
    // Each item is tried at most once, so the loop ends when nothing is enabled. With no items at
    // all it does not run, and no modulo by zero happens.
    for (qsizetype tried = 0; tried < count; ++tried) {
        // Adding count keeps the index non-negative when stepping back: from 0 with step -1 it
        // becomes count-1.
        at = (at + step + count) % count;
        QAbstractButton* candidate = all.at(at);
        if (candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool ActionMenu::itemEvent(QAbstractButton* item, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The whole row is the item: the release chooses it, wherever on the row.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A release outside the item's own rectangle, after dragging off it, chooses nothing but
        // is still consumed.
        if (item->rect().contains(mouse->position().toPoint()) && item->isEnabled())
            item->click();
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Backtab:
            moveFocus(item, -1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
        case Qt::Key_Tab:
            moveFocus(item, 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (item->isEnabled())
                item->click();
            return true;
        case Qt::Key_Escape:
            dismiss();
            return true;
        default:
            return false;
        }
    }
    case QEvent::KeyRelease:
        // Space is handled on its press: the button's own release must not click it again.
        return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    default:
        return false;
    }
}

bool ActionMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Events on items are handled only by itemEvent and never reach the checks below.
    if (auto* item = qobject_cast<QAbstractButton*>(watched); item && group_->buttons().contains(item))
        return itemEvent(item, event);

    // Any button release on the viewport hides the box; a right-button release then reopens it at
    // the pointer. The event still goes to the base filter, so the grid also handles the release.
    if (watched == gridViewport_ && event->type() == QEvent::MouseButtonRelease) {
        hide();
        if (keepsChoice_)
            clearChoice();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && parentWidget())
            popupAt(gridViewport_->mapTo(parentWidget(), mouse->position().toPoint()));
        return QGroupBox::eventFilter(watched, event);
    }

    // The event's type first: a grid being destroyed is no longer a grid, and its QPointer may not
    // be read then.
    if (event->type() == QEvent::KeyPress && watched == grid_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            popupAtCurrentRow();
            return true;
        }
        if (key->key() == Qt::Key_Escape && isVisible()) {
            dismiss();
            return true;
        }
    }

    // Shown: a press on any other widget closes the box (the grid's own release then shows it
    // again for the right button).
    if (event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A press on the viewport is left to the release handler above, and presses inside the box
        // do not close it.
        if (widget != this && !isAncestorOf(widget) && widget != gridViewport_) {
            hide();
            clearChoice();
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
