#pragma once

#include "platform/KeyArgs.h"
#include "platform/grid/GridStore.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class GridModel;
class QLineEdit;
class GridHeaderView;

// The grid widget: a table view that shows its grid store. Every operation
// lives on the store (store(), or the view itself where a GridStore& is
// asked for); the view draws it and reports what the user does, with the
// events the windows handle.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    GridStore& store() const { return *m_store; }
    operator GridStore&() const { return *m_store; }
    GridModel& gridModel() const { return *m_model; }

    // Pixel geometry of the grid's units, as this view draws them.
    int colPixels(int col) const;
    int rowPixels(int row) const;
    // The grid cell under a viewport point: (col, row), or (-1, -1).
    QPoint cellAt(const QPoint& viewportPos) const;
    GridHeaderView* columnHeader() const { return m_hHeader; }
    GridHeaderView* rowHeader() const { return m_vHeader; }

    // Tab at the grid's last cell and Shift+Tab at its first move the focus
    // on to the next or previous control (an edit under way ends first)
    // instead of wrapping round the grid. Off unless a window turns it on.
    void setTabLeavesAtEnds(bool on) { m_tabLeavesAtEnds = on; }
    bool tabLeavesAtEnds() const { return m_tabLeavesAtEnds; }

    // A number too wide for its cell is never shown cut off: the cell shows
    // "###" and its tooltip the whole value. width: the room for the text.
    static QString numberShown(const QString& text, const CellLook& look, const QFont& font, int width);
    // Ends the edit under way as the focus leaving the grid would: the
    // editor's text goes into the cell and the edit's end is told. False
    // when the cell refused the text: the edit stays open and says why.
    bool endEdit();
    // Called while the window handles an edit's end (editMode, mode 0): the
    // clerk stays where the active cell is now, and the key that ended the
    // edit moves nothing, as when the window sets the active cell itself.
    // A refused value calls it, so that the clerk corrects it in place.
    void holdActiveCell();
    // A rule of the window's own for the text typed into column col, beside
    // the number cells' limits: why a text is refused there (an empty reason
    // for a refusal said in no box), nothing when it is taken. A refused text
    // ends no edit, as a number past its limits: the reason is said once and
    // the clerk stays in the cell, whatever key or click tried to leave it,
    // with the cell's old text back in it.
    using EntryRule = std::function<std::optional<QString>(const QString& text)>;
    void setEntryRule(int col, EntryRule rule);

signals:
    // Button 1 left, 2 right, 4 middle; shift bits of KeyArgs.h; x and y in
    // pixels from the grid's top-left corner.
    void mouseDown(int button, int shift, int x, int y);
    // The user changed the width of columns col1..col2.
    void colWidthChange(int col1, int col2);
    // mode 1 when an edit begins, 0 when it ends; changeMade when the text
    // was changed.
    void editMode(int col, int row, int mode, bool changeMade);
    // Row 0: the header row; col 0: a row header.
    void dblClick(int col, int row);
    // Handlers may change or zero the key (0 cancels it).
    void keyDown(KeyArgs& args);
    void keyPress(KeyPressArgs& args);
    // A cell's value changed by the user, or a formula's result changed.
    void change(int col, int row);

public:
    // Typing on a cell never searches the column for a matching row, as a
    // list box would: the active cell moves only by the arrow keys, Tab,
    // Enter and the mouse.
    void keyboardSearch(const QString&) override {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* e) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void commitData(QWidget* editor) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class GridDelegate;
    void applyGeometry();
    void applyRowGeometry(int row);
    void applyColumnGeometry();
    void applySettings();
    void syncActiveCell();
    void scrollToTopRow(int row);
    void onSectionResized(int logical, int oldSize, int newSize);
    void onHeaderClicked(int logical);
    void editorOpened(const QModelIndex& index, QWidget* editor);
    // The editor was given the cell's text (as it opened, or as the cell
    // changed under it).
    void editorTextSet(QWidget* editor);
    void paintMerges(QPainter& p, const QRect& area);
    void paintCorner(QWidget* corner);
    bool handleKey(QKeyEvent* e);
    // Up, Down, Left, Right, Home, End, Page Up, Page Down: the keys the view
    // moves the active cell with (the ones an editor lets through).
    static bool movesActiveCell(const QKeyEvent* e);
    // A grid in permanent edit mode opens the edit of its active cell while
    // it has the focus.
    void editActiveCell();
    // A key that moves the active cell ends the edit under way first, as
    // leaving the cell does, and moves on from where the grid is then.
    // False when it moves nothing: the window told of the end placed the
    // clerk itself, as it does for Tab, or the cell refused the text and its
    // edit stays open.
    bool endEditBeforeMove();
    // Tells the window that the edit of index ended. True when the key that
    // ended it may move on: the window neither set the active cell (the same
    // one included) nor held it there.
    bool tellEditEnd(const QPersistentModelIndex& index, bool changed);
    // True when the active cell is the last (forward) or first visible cell.
    bool atTabEnd(bool forward) const;
    // Tab or Shift+Tab ending an edit at the grid's end: the edit ends and
    // the focus moves on. False when the key stays with the grid.
    bool tabLeavesOnClose(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void emitMouseDown(QMouseEvent* e, QWidget* from);
    // Why the cell at index does not take text as its value (empty: said in
    // no box); nothing when it does.
    std::optional<QString> entryRefusal(const QModelIndex& index, const QString& text) const;
    std::optional<QString> openEditRefusal() const;
    // The decimals of the number cell being edited; -1 for another cell.
    int editDecimals() const;
    // A key the cell's number rule refuses beeps and goes no further; a
    // paste goes through pasteNumber.
    bool refuseNumberKey(QLineEdit* editor, QKeyEvent* e);
    // Whether the editor's rule takes text typed or pasted where the caret is.
    bool acceptsInsert(QLineEdit* editor, const QString& text) const;
    // The clipboard's number into a number cell's editor, trimmed as the
    // text boxes trim it; a fraction a whole-number cell refuses is explained.
    void pasteNumber(QLineEdit* editor);
    void numberContextMenu(QLineEdit* editor, class QContextMenuEvent* e);
    // The edit stays open with the typed text selected, after the reason
    // (an empty one is said in no box).
    void keepRefusedEdit(const QString& reason);
    // A menu took the keyboard from the editor (Down in a pop-up menu, the
    // menu bar's access key): the edit stays open, for the command chosen to
    // end it first or the menu to give the keyboard back; it ends as leaving
    // the cell would when the keyboard goes on to another control instead.
    void lendEditToMenu();

    GridStore* m_store = nullptr;
    GridModel* m_model = nullptr;
    GridHeaderView* m_hHeader = nullptr;
    GridHeaderView* m_vHeader = nullptr;
    QWidget* m_corner = nullptr;
    bool m_syncing = false;
    int m_sortCol = 0;
    bool m_sortAscending = true;

    QSet<int> m_resized;            // columns dragged since the button went down
    QKeyEvent* m_editorKeyEvent = nullptr;
    QPersistentModelIndex m_editIndex;
    QString m_editOldText;
    bool m_editChanged = false;
    bool m_committing = false;   // the editor's text is going into its cell
    QPointer<QWidget> m_editor;
    std::optional<QString> m_commitRefusal;   // why the last commit was refused, until the close
    bool m_refusing = false;    // the reason is being shown
    bool m_refusalTold = false; // refused (and said) for the event under way
    bool m_closing = false;
    bool m_closingEditor = false;   // an editor is being closed (the view takes the focus back)
    bool m_endingBeforeMove = false;   // a key that moves is ending the edit
    // The store's active cell set (by anyone) or held where it is, counted.
    int m_activeCellPlaced = 0;
    bool m_keyMayMove = true;   // the last edit's end left the active cell to its key
    // The settings that take room (headers, scroll bars, frame) as the view
    // was last laid out with them; a change of any other lays out nothing.
    struct RoomSettings {
        bool rowHeaders, colHeaders, scrollBars, border;
        bool operator==(const RoomSettings&) const = default;
    };
    std::optional<RoomSettings> m_laidOut;
    bool m_tabLeavesAtEnds = false;
    std::map<int, EntryRule> m_entryRules;
    QMetaObject::Connection m_lentToMenu;   // watches where the keyboard goes from the menu
};
