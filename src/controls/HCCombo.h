#pragma once

#include "controls/FocusValidation.h"
#include "platform/KeyArgs.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class QComboBox;

// The program's drop-down list: display texts to pick from (no typing), each
// with a code the user never sees and a whole-number datum. Enter and Right
// move on to the next control, Left back; Up and Down change the item.
class HCCombo : public QWidget {
    Q_OBJECT
public:
    explicit HCCombo(QWidget* parent = nullptr);
    ~HCCombo() override;

    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value) { m_borderStyle = value; }

    // Adds an item at index (-1: at the end) with its code; a display text
    // that reads as a whole number within 32 bits becomes its datum.
    void AddItem(const QString& item, int index = -1, const QString& item2 = QString());
    void AddItem(const QString& item, const QString& item2) { AddItem(item, -1, item2); }
    void Clear();
    int listCount() const;
    // The current item (-1: none); setting it moves both lists.
    int listIndex() const;
    void setListIndex(int index);
    bool autoTab() const { return m_autoTab; }
    void setAutoTab(bool value) { m_autoTab = value; }
    bool autoShowItem() const { return m_autoShowItem; }
    void setAutoShowItem(bool value) { m_autoShowItem = value; }
    // Sizes the opened list: TwipWidth its width, TwipHeight the height of
    // the box and the opened list together.
    void SetListSize(int twipWidth, int twipHeight);
    // The display text of the current item; setting it selects the item
    // with that display text.
    QString text() const;
    void setText(const QString& text);
    // The code of the current item; setting it changes only the current
    // code text, not the item's code.
    QString text2() const { return m_text2; }
    void setText2(const QString& text) { m_text2 = text; }
    QString list(int index) const;
    void setList(int index, const QString& text);
    QString list2(int index) const;
    void setList2(int index, const QString& code);
    // index -2: the current item.
    int itemData(int index = -2) const;
    void setItemData(int index, int value);
    int newIndex() const { return m_newIndex; }
    int FindItemData(int nItem) const;
    int FindCODE(const QString& code, bool bMoveListidx = false);
    QColor backColor() const;
    void setBackColor(const QColor& color);
    QColor foreColor() const;
    void setForeColor(const QColor& color);
    int backStyle() const { return m_backStyle; }
    void setBackStyle(int value) { m_backStyle = value; }
    bool focusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool value) { m_focusEffect = value; }
    QColor focusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(const QColor& color) { m_focusEffectParam = color; }

    QComboBox* cmbMain() const;
    // What SetListSize gave, in pixels: the opened list's width and the
    // height of box and list together (0 until set).
    int droppedWidth() const { return m_droppedWidth; }
    int droppedHeight() const { return m_droppedHeight; }

    QSize sizeHint() const override;

signals:
    void DblClick();
    void KeyDown(KeyArgs& args);
    void KeyPress(KeyPressArgs& args);
    void KeyUp(KeyArgs& args);
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool keyPress(QKeyEvent* e, bool inList);
    // Whether the focus is in the opened list.
    bool listHasFocus() const;
    // Opens the list once the focus has settled and no mouse button is
    // held any more.
    void openListOnArrival();
    void currentChanged(int index);
    void layoutList();

    class ComboList* m_list;
    class QAbstractItemView* m_view;
    QStringList m_codes;
    QString m_text2;
    int m_newIndex = -1;
    int m_borderStyle = 0;
    int m_backStyle = 0;
    bool m_autoTab = true;
    bool m_autoShowItem = true;
    bool m_listDue = false;   // the box got the focus, its list is to open
    bool m_focusEffect = false;
    QColor m_focusEffectParam = QColor(255, 224, 192);
    int m_droppedWidth = 0;
    int m_droppedHeight = 0;
    FocusValidation::FocusMoves m_focusMoves;
};
