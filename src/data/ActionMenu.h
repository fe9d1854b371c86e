#pragma once

#include <QGroupBox>
#include <QList>
#include <QPointer>

class QAbstractButton;
class QAbstractItemView;
class QButtonGroup;

// A right-click action menu over a grid: a small box of radio items, hidden until called. In a
// page form it is a child of the page, outside the page's layouts, so that it shows over
// everything; its items are the radio buttons the form puts into it, in their order.
//
// Releasing a mouse button over the grid hides it; releasing the right button shows it 30 pixels
// right of and 10 pixels below the pointer (kept inside the page). Choosing an item emits
// itemChosen(index); then the choice is cleared and the box hidden, so that the same item can be
// chosen again.
//
// It behaves as a menu: the whole row of an item chooses it, not only its caption; Escape or a
// click elsewhere closes it; the Menu key or Shift+F10 on the grid opens it at the grid's current
// row with its first item focused, the arrow keys move between the items and Enter (or Space)
// chooses one. The grid's tooltip says that it has such a menu.
class ActionMenu : public QGroupBox {
    Q_OBJECT
public:
    explicit ActionMenu(QWidget* parent = nullptr);

    // Watches the mouse and the keyboard over `grid`; call once the form is set up.
    void attachTo(QAbstractItemView* grid);

    // Keeps the box shown with its choice made after an item is chosen, until the next mouse
    // button release over the grid clears the choice and hides it.
    void setKeepsChoice(bool keep) { keepsChoice_ = keep; }

    QList<QAbstractButton*> items() const;
    void clearChoice();
    // Shows the box 30 pixels right of and 10 pixels below `pointer` (in its parent's coordinates).
    void popupAt(const QPoint& pointer);
    // Opens the box from the keyboard at the grid's current row, its first item focused.
    void popupAtCurrentRow();
    // Closes the box as Escape does; the grid gets the focus back when the box had it.
    void dismiss();

    // The tooltip the grid is given (after any of its own).
    static QString gridToolTip();

signals:
    void itemChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void collectItems();
    void choose(int index);
    bool itemEvent(QAbstractButton* item, QEvent* event);
    void moveFocus(QAbstractButton* from, int step);
    QAbstractButton* itemAtRow(const QPoint& pos) const;

    QButtonGroup* group_;
    QPointer<QAbstractItemView> grid_;
    QPointer<QWidget> gridViewport_;  // where the mouse is watched
    bool keepsChoice_ = false;
};
