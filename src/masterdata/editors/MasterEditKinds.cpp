/*
 * Defines the three tables, for stop, driver and vehicle, that MasterRecordDialog uses to lay out,
 * check and save a record. Each table is built by a lambda the first time its function is called,
 * then returned by const reference for the rest of the program. The helpers in the anonymous
 * namespace shorten column and key-box entries. Boxes are listed in Tab order, steps in the order
 * the save runs them, and columns in INSERT order with the key first.
 */
#include "masterdata/editors/MasterEditKinds.h"

namespace {
// IME modes handed to HCText through EditBoxSpec::imeMode.
constexpr int Alpha = 8, Hangul = 10;
// An HCText accept type, set on the telephone and mobile boxes.
constexpr int Telephone = 3;

// A column written from htField(index); with updated false it is left out of mode 2's UPDATE, as
// the key "code" is.
EditColumn box(const char* column, int index, bool updated = true)
{
    return {QString::fromUtf8(column), EditColumn::Box, index, updated};
}
// A column whose value comes from the writer, the hidden tick, the lookup or an empty value
// instead of a box, so its box index stays 0.
EditColumn special(const char* column, EditColumn::Source source, bool updated)
{
    return {QString::fromUtf8(column), source, 0, updated};
}
// The width goes into maxLength, so the key box accepts at most keyWidth bytes; the box is always
// at EditBox::Key on row 0, writes "code", takes Alpha input and is a tab stop.
EditBoxSpec keyBox(const char* caption, int width)
{
    return {EditBox::Key, QString::fromUtf8(caption), width, QStringLiteral("code"), 0, Alpha, true,
            0, false};
}
}

const MasterEditKind& EditKinds::stop()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const MasterEditKind k = [] {
        MasterEditKind k;
        k.formName = QStringLiteral("FBStop_save");
        k.designCaption = QStringLiteral("정류장 추가, 수정");
        k.word = QStringLiteral("정류장");
        k.table = QStringLiteral("station");
        // The key holds two characters, matching keyBox's limit of 2, and key drawing works at
        // that width.
        k.keyWidth = 2;
        k.widthTwips = 7335;
        k.heightTwips = 2025;
        k.boxes = {keyBox("*코    드", 2),
                   {1, QStringLiteral(" 정류장명"), 50, QStringLiteral("stname"), 0, Hangul, true, 1},
                   {EditBox::Memo, QStringLiteral(" 비    고"), 50, QStringLiteral("bigo"), 0, Hangul,
                    true, 2}};
        // DrawKey comes before RequireKey, so a key drawn while "자동(&A)" is ticked already
        // satisfies the required check; the name is checked for duplicates before the key.
        k.steps = {SaveStep::DrawKey, SaveStep::RequireKey, SaveStep::DupName, SaveStep::DupKey};
        k.keyCaption = QStringLiteral("코드");
        k.nameBox = 1;
        k.paramBox = 1;
        k.firstDataBox = 1;
        k.dupKeyText = QStringLiteral("는 이미 존재하는 정류장코드입니다.");
        k.dupNameText = QStringLiteral("는 이미 존재하는 정류장명입니다.");
        k.lockedKeyNotice = QStringLiteral("정류장코드는 수정할 수 없습니다.");
        // Code and writer are set only by the INSERT; the name, memo and hidden flag are also
        // written by mode 2's UPDATE.
        k.columns = {box("code", 0, false), special("writer", EditColumn::Writer, false),
                     box("stname", 1), box("bigo", EditBox::Memo),
                     special("hidden", EditColumn::Hidden, true)};
        return k;
    }();
    return k;
}

const MasterEditKind& EditKinds::driver()
{
    static const MasterEditKind k = [] {
        MasterEditKind k;
        k.formName = QStringLiteral("FBDriv_save");
        k.designCaption = QStringLiteral("운전자 추가, 수정");
        k.word = QStringLiteral("운전자");
        k.table = QStringLiteral("driver");
        k.keyWidth = 4;
        // The driver's key is completed from whatever prefix was typed, rather than being the next
        // plain number.
        k.keyDrawing = KeyDrawing::PrefixCode;
        k.widthTwips = 8265;
        k.heightTwips = 3480;
        // Telephone and mobile share row 2, with the mobile box in the right half. Addr1 is not a
        // tab stop. Addr2 sits in the right half of row 5 with no caption, so it gets no caption
        // panel. Serial has no length limit.
        k.boxes = {
            keyBox("*코    드", 4),
            {2, QStringLiteral("*성    명"), 20, QStringLiteral("name"), 0, Hangul, true, 1},
            {3, QStringLiteral(" 전화번호"), 20, QStringLiteral("telno"), Telephone, Hangul, true, 2},
            {5, QStringLiteral(" 휴대폰No"), 20, QStringLiteral("hpno"), Telephone, Hangul, true, 2,
             true},
            {6, QStringLiteral(" 주민등록번호"), 0, QStringLiteral("serial"), 0, Hangul, true, 3},
            {EditKinds::ZipBox, QStringLiteral(" 우편번호"), 7, QStringLiteral("zipcode"), 0, Hangul,
             true, 4},
            {EditKinds::Addr1Box, QStringLiteral(" 주    소"), 60, QStringLiteral("addr1"), 0, Hangul,
             false, 5},
            {EditKinds::Addr2Box, QString(), 40, QStringLiteral("addr2"), 0, Hangul, true, 5, true},
            {EditBox::Memo, QStringLiteral(" 메    모"), 50, QStringLiteral("bigo"), 0, Hangul, true,
             6}};
        // The name is checked first, so a missing name stops the save before any key is drawn or
        // checked.
        k.steps = {SaveStep::RequireName, SaveStep::DrawKey, SaveStep::RequireKey,
                   SaveStep::DupKey};
        // RequireKey also applies in mode 2 for drivers.
        k.keyRequiredInEdit = true;
        k.keyCaption = QStringLiteral("코드");
        k.nameCaption = QStringLiteral("성명");
        k.nameBox = 2;
        k.paramBox = 2;
        // The name box is also where mode 1's param goes and where the focus lands when the key
        // box is locked.
        k.firstDataBox = 2;
        k.dupKeyText = QStringLiteral("는 이미 존재하는 코드입니다.");
        k.lockedKeyNotice = QStringLiteral("코드는 수정할 수 없습니다.");
        k.columns = {box("code", 0, false),  special("writer", EditColumn::Writer, false),
                     box("name", 2),         box("serial", 6),
                     box("zipcode", EditKinds::ZipBox),
                     box("addr1", EditKinds::Addr1Box),
                     box("addr2", EditKinds::Addr2Box),
                     box("telno", 3),        box("hpno", 5),
                     box("bigo", EditBox::Memo), special("hidden", EditColumn::Hidden, true)};
        k.hasZipcode = true;
        return k;
    }();
    return k;
}

const MasterEditKind& EditKinds::vehicle()
{
    static const MasterEditKind k = [] {
        MasterEditKind k;
        k.formName = QStringLiteral("FBCar_save");
        k.designCaption = QStringLiteral("차량 추가, 수정");
        k.word = QStringLiteral("차량");
        k.table = QStringLiteral("car");
        k.keyWidth = 4;
        k.widthTwips = 7335;
        k.heightTwips = 2025;
        k.boxes = {keyBox("*차량코드", 4),
                   {1, QStringLiteral("*등록번호"), 50, QStringLiteral("carno"), 0, Hangul, true, 1},
                   {EditBox::Memo, QStringLiteral(" 비    고"), 50, QStringLiteral("bigo"), 0, Hangul,
                    true, 2}};
        // CarnoFromKey runs before DrawKey, so an empty registration number copies the key box's
        // text as the user typed it.
        k.steps = {SaveStep::CarnoFromKey, SaveStep::DrawKey, SaveStep::RequireKey,
                   SaveStep::RequireLookup, SaveStep::DupKey};
        k.keyCaption = QStringLiteral("차량코드");
        k.nameBox = 1;
        // paramBox keeps its default of -1, so the vehicle dialog ignores mode 1's param.
        k.firstDataBox = 1;
        k.dupKeyText = QStringLiteral("는 이미 존재하는 차량코드입니다.");
        // A duplicate vehicle code leaves the focus where it is instead of moving it to the key
        // box.
        k.dupKeyFocusesKey = false;
        k.lockedKeyNotice = QStringLiteral("차량코드는 수정할 수 없습니다.");
        // Cartype, the two dates and capacity are always inserted empty and never updated; dvcode
        // takes the driver chosen in the lookup and is also updated in mode 2.
        k.columns = {box("code", 0, false),
                     special("writer", EditColumn::Writer, false),
                     box("carno", 1),
                     special("cartype", EditColumn::Empty, false),
                     special("date1", EditColumn::Empty, false),
                     special("date2", EditColumn::Empty, false),
                     special("capacity", EditColumn::Empty, false),
                     special("dvcode", EditColumn::LookupCode, true),
                     box("bigo", EditBox::Memo),
                     special("hidden", EditColumn::Hidden, true)};
        k.hasLookup = true;
        k.lookupCaption = QStringLiteral("*운 전 자");
        k.lookupColumn = QStringLiteral("dvcode");
        // The driver lookup shares row 0 with the key box. Because hiddenRow is 1, "자료종결(숨김)"
        // stands at the end of the registration-number row and shortens that box.
        k.lookupRow = 0;
        k.hiddenRow = 1;
        return k;
    }();
    return k;
}
