#pragma once

#include "controls/FocusValidation.h"
#include "platform/KeyArgs.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class QLineEdit;

// The settings a window gives a text box when it builds it, applied in this
// order by HCText::readProperties (which also aligns the box by its kind and
// gives a number box its "0").
struct HCTextDesign {
    bool enabled = true;
    QColor foreColor;                  // invalid: the window-text colour
    QString text;
    int convertCase = 0;
    int acceptType = 0;
    bool showSeparate = false;
    int maxLength = 0;
    bool locked = false;
    QColor backColor = Qt::white;
    int imeMode = 0;
    int decPlace = 0;
    QString passwordChar;
    bool autoTab = true;
    int appearance = 1;
    std::optional<QFont> font;         // none: the window's font
    bool focusEffect = false;
    QColor focusEffectParam = QColor(255, 224, 192);
    int borderStyle = 1;
    int topMagin = 0;                  // twips
    QString caption;                   // names the box in its messages
};

// The program's one-line text box: input kinds with a key filter and a
// formatting step on leaving, letter case, thousands separators and decimals
// kept while typing, a length limit in bytes of the Korean code page, a focus
// colour, and Enter / Down / Up moving the focus.
class HCText : public QWidget {
    Q_OBJECT
    // What helpers that read any control (CheckRequired) read.
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    // AcceptType values.
    enum Kind { AnyText = 0, Number = 1, Letters = 2, Telephone = 3, TimeOfDay = 4, TenDigits = 5 };
    // IMEMode values the windows use.
    enum Ime { ImeNoControl = 0, ImeDisable = 3, ImeAlpha = 8, ImeHangul = 10 };

    explicit HCText(QWidget* parent = nullptr);
    ~HCText() override;

    void readProperties(const HCTextDesign& design);

    // Enabling also paints the box white, disabling RGB(224,224,224).
    void setEnabled(bool enabled);

    QColor foreColor() const;
    void setForeColor(const QColor& color);

    // A number box with separators reads without them ("1,234.50" reads
    // "1234.50"); writing shows the text formatted and raises Change.
    QString text() const;
    void setText(const QString& text);

    int convertCase() const { return m_convertCase; }
    void setConvertCase(int value) { m_convertCase = value; }
    int acceptType() const { return m_acceptType; }
    void setAcceptType(int value);
    bool showSeparate() const { return m_showSeparate; }
    void setShowSeparate(bool value);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int value);
    bool locked() const;
    void setLocked(bool value);
    bool bChanged() const { return m_bChanged; }
    int imeMode() const { return m_imeMode; }
    void setIMEMode(int mode);
    int decPlace() const { return m_decPlace; }
    void setDecPlace(int value);
    QString passwordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& ch);
    bool autoTab() const { return m_autoTab; }
    void setAutoTab(bool value) { m_autoTab = value; }
    int appearance() const { return m_appearance; }
    void setAppearance(int value) { m_appearance = value; }
    bool focusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool value) { m_focusEffect = value; }
    QColor focusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(const QColor& color) { m_focusEffectParam = color; }
    QColor backColor() const;
    void setBackColor(const QColor& color);
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);
    int topMagin() const { return m_topMagin; }
    void setTopMagin(int twips);
    // What the box's messages call it ("코스"); empty: they name nothing.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // A typed time as "HH:MM"; "" (after a message when it had a shape but
    // is no time of day) otherwise.
    QString FormatTime(const QString& sTime);

    QLineEdit* txtBox() const { return m_box; }
    QSize sizeHint() const override;

signals:
    void KeyPress(KeyPressArgs& args);
    void KeyUp(KeyArgs& args);
    void KeyDown(KeyArgs& args);
    void Change();
    void Click();
    void DblClick();
    // The focus is about to leave for a control that causes validation;
    // cancel keeps it in the box.
    void Validate(bool& cancel);
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool keyPress(QKeyEvent* e);
    bool charTyped(int original, bool keyCodeKept, QKeyEvent* e);
    bool acceptChar(int& key);
    void inputMethod(class QInputMethodEvent* e);
    void pasteNumber();
    // A whole-number box takes a decimal point while typing and refuses a
    // fraction when the edit ends: the reason told, the text selected. True
    // when refused.
    bool refuseFraction();
    QString fractionRefusal() const;
    bool wholeNumbers() const { return isNumber() && m_decPlace == 0; }
    void numberContextMenu(class QContextMenuEvent* e);
    void keyRelease(QKeyEvent* e);
    void onTextChanged();
    void gotFocus();
    void lostFocus();
    // Ends the edit under way before a command, as leaving the box would.
    bool endEdit(bool checked);
    void cutToMaxLength();
    void applyIme();
    void paintBack(const QColor& color);
    void layoutBox();
    bool isNumber() const { return m_acceptType == Number; }
    bool filtersKeys() const { return m_acceptType >= Number && m_acceptType <= TenDigits; }

    QLineEdit* m_box;
    class PasswordStyle* m_passwordStyle = nullptr;
    int m_convertCase = 0;
    int m_acceptType = 0;
    bool m_showSeparate = false;
    int m_decPlace = 0;
    int m_maxLength = 0;
    bool m_bChanged = false;
    bool m_autoTab = true;
    bool m_focusEffect = false;
    QColor m_focusEffectParam = QColor(255, 224, 192);
    int m_topMagin = 0;
    int m_imeMode = 0;
    int m_appearance = 1;
    int m_borderStyle = 1;
    QString m_passwordChar;
    QString m_caption;
    FocusValidation::FocusMoves m_focusMoves;
};
