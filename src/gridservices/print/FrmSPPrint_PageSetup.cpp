/*
 * Lets the user set the print job's orientation, four margins and preview zoom, and opens the
 * header/footer editor. The constructor builds the widgets, then formLoad fills them from the
 * grid's print settings and the job's zoom index. Margins are stored in twips and shown in inches,
 * at 1440 twips to the inch. On OK, onOk writes the chosen values into the grid's settings and
 * into the service's saved settings, then accepts. Cancel rejects without touching either. The
 * margin boxes use an input mask whose blank places are read as zeros, both on focus out and when
 * the value is read.
 */
#include "gridservices/print/FrmSPPrint_PageSetup.h"

#include "gridservices/print/FrmSPPrint_HeaderFooter.h"
#include "gridservices/print/GridPrintSettings.h"
#include "gridservices/print/PrintPictures.h"
#include "gridservices/print/ZoomTable.h"
#include "gridservices/print/cFpPreview.h"
#include "gridservices/print/PrintSetup.h"
#include "platform/Twips.h"
#include "platform/grid/GridStore.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Resolves the current print job's grid through the preview service. It returns null when there is
// no service or the job holds no grid, and both callers here check for that.
GridStore* jobGrid()
{
    cFpPreview* s = Preview();
    return s ? s->job().gPrintSpread.data() : nullptr;
}
}

FrmSPPrint_PageSetup::FrmSPPrint_PageSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_PageSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(twipsToPixelsX(4455), twipsToPixelsY(4860));

    auto* main = new QVBoxLayout(this);

    auto* orient = new QGroupBox(QStringLiteral("출력 방향 - 페이지 맞춤시 적용안됨"), this);
    auto* ol = new QHBoxLayout(orient);
    // Each index pairs an orientation picture with its radio button; formLoad and onOk map indices
    // 0 and 1 to the stored orientation codes 1 and 2.
    for (int i = 0; i < 2; ++i) {
        auto* pic = new QLabel(orient);
        pic->setObjectName(QStringLiteral("Image1_%1").arg(i));
        pic->setPixmap(orientationPicture(i == 1));
        m_orientation[i] = new QRadioButton(i == 0 ? QStringLiteral("세로") : QStringLiteral("가로"), orient);
        m_orientation[i]->setObjectName(QStringLiteral("porientation%1").arg(i));
        ol->addWidget(pic);
        ol->addWidget(m_orientation[i]);
        ol->addStretch(1);
    }
    m_orientation[0]->setChecked(true);
    main->addWidget(orient);

    auto* margins = new QGroupBox(QStringLiteral("여백 설정 (inch) - 페이지 맞춤시 적용안됨"), this);
    auto* ml = new QGridLayout(margins);
    const char* labels[4] = {"Left:", "Right:", "Top:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        m_margin[i] = new QLineEdit(margins);
        m_margin[i]->setObjectName(QStringLiteral("pagemargin%1").arg(i));
        // One digit, the point and two digits; "_" marks an empty place.
        m_margin[i]->setInputMask(QStringLiteral("0.00;_"));
        m_margin[i]->setMaximumWidth(60);
        // The dialog watches each box's focus-out so that eventFilter can fill its blank places
        // with zeros.
        m_margin[i]->installEventFilter(this);
        auto* label = new QLabel(QLatin1String(labels[i]), margins);
        label->setBuddy(m_margin[i]);
        // Two margins per row: i / 2 picks the row and (i % 2) * 2 the label column. Left and
        // Right share row 0, Top and Bottom share row 1, and each box sits right of its label.
        ml->addWidget(label, i / 2, (i % 2) * 2, Qt::AlignRight);
        ml->addWidget(m_margin[i], i / 2, (i % 2) * 2 + 1);
    }
    main->addWidget(margins);

    auto* hf = new QGroupBox(QStringLiteral("머릿말/꼬릿말 설정"), this);
    auto* hl = new QHBoxLayout(hf);
    m_headerFooter = new QPushButton(QStringLiteral("머릿말/꼬릿말 변경"), hf);
    m_headerFooter->setObjectName(QStringLiteral("Command1"));
    m_headerFooter->setAutoDefault(false);
    hl->addWidget(m_headerFooter);
    main->addWidget(hf);

    auto* zoom = new QGroupBox(QStringLiteral("미리보기 확대 설정"), this);
    auto* zl = new QHBoxLayout(zoom);
    m_zoom = new QComboBox(zoom);
    m_zoom->setObjectName(QStringLiteral("Combo1"));
    m_zoom->setEditable(false);
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom:"), zoom);
    zoomLabel->setBuddy(m_zoom);
    zl->addWidget(zoomLabel);
    zl->addWidget(m_zoom, 1);
    main->addWidget(zoom);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command2_0"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2_1"));
    m_cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    main->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &FrmSPPrint_PageSetup::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The header/footer editor runs modally on the stack and is destroyed when exec returns;
    // nothing is read back from it here.
    connect(m_headerFooter, &QPushButton::clicked, this, [this] {
        FrmSPPrint_HeaderFooter dlg(this);
        dlg.exec();
    });

    // Called only after every widget exists, since formLoad fills the margin boxes, the radio
    // buttons and the zoom list.
    formLoad();
}

void FrmSPPrint_PageSetup::formLoad()
{
    GridStore* grid = jobGrid();
    // Without a grid, default-constructed settings fill the form.
    const GridPrintSettings s = grid ? PrintSettingsOf(*grid) : GridPrintSettings();
    // A nonzero scaling method locks orientation and margins. onOk still writes what these boxes
    // hold, which is the loaded values after their two-decimal round trip.
    if (s.scalingMethod != 0) {
        for (QRadioButton* o : m_orientation)
            o->setEnabled(false);
        for (QLineEdit* m : m_margin)
            m->setEnabled(false);
    }
    const int twips[4] = {s.marginLeft, s.marginRight, s.marginTop, s.marginBottom};
    for (int i = 0; i < 4; ++i) {
        // Twips become inches, clamped to what the mask can hold. For example, 720 twips shows as
        // 0.50, and 1000 twips shows as 0.69, which OK stores back as 994 twips.
        const double inches = std::clamp(twips[i] / 1440.0, 0.0, 9.99);
        m_margin[i]->setText(QString::asprintf("%.2f", inches));
    }
    // Code 2 checks the second button; any other code checks the first.
    m_orientation[s.orientation == 2 ? 1 : 0]->setChecked(true);
    for (int i = 0; i < kZoomRows; ++i)
        m_zoom->addItem(ZoomCaption(i));
    const int zoom = Preview() ? Preview()->job().gPrintZoomIndex : kDefaultZoomIndex;
    // An index outside the zoom table selects nothing, which leaves currentIndex at -1 for onOk.
    m_zoom->setCurrentIndex(zoom >= 0 && zoom < kZoomRows ? zoom : -1);
}

double FrmSPPrint_PageSetup::marginValue(const QLineEdit* box)
{
    // displayText keeps the mask's blank characters, so a half-filled box such as 1.5_ reads as
    // 1.50, and an untouched box reads as 0.
    QString t = box->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    return t.toDouble();
}

bool FrmSPPrint_PageSetup::eventFilter(QObject* watched, QEvent* event)
{
    // On leaving a margin box, its blanks become zeros in the text itself, so the box shows the
    // value that marginValue will read.
    if (event->type() == QEvent::FocusOut)
        for (QLineEdit* m : m_margin)
            if (watched == m) {
                QString t = m->displayText();
                t.replace(QLatin1Char('_'), QLatin1Char('0'));
                m->setText(t);
            }
    return QDialog::eventFilter(watched, event);
}

void FrmSPPrint_PageSetup::onOk()
{
    cFpPreview* service = Preview();
    const int zoom = m_zoom->currentIndex();
    // The zoom is passed on even when nothing is selected, but only a real index is stored on the
    // job and saved.
    SetPreviewZoom(zoom);
    if (service && zoom >= 0)
        service->job().gPrintZoomIndex = zoom;

    const double left = marginValue(m_margin[0]), right = marginValue(m_margin[1]);
    const double top = marginValue(m_margin[2]), bottom = marginValue(m_margin[3]);
    // The first button maps to code 1 and the second to code 2, matching formLoad's test in
    // reverse.
    const int orientation = m_orientation[0]->isChecked() ? 1 : 2;
    if (GridStore* grid = jobGrid()) {
        GridPrintSettings& s = PrintSettings(*grid);
        // Inches go back to twips, rounded: 0.69 inch becomes 994 twips.
        s.marginTop = qRound(top * 1440);
        s.marginBottom = qRound(bottom * 1440);
        s.marginLeft = qRound(left * 1440);
        s.marginRight = qRound(right * 1440);
        s.orientation = orientation;
    }
    if (service) {
        // The saved settings hold inches as plain numbers, such as 0.5, while the grid holds
        // twips.
        service->saveSetting(PrintKey::MarginTop, QString::number(top));
        service->saveSetting(PrintKey::MarginBottom, QString::number(bottom));
        service->saveSetting(PrintKey::MarginLeft, QString::number(left));
        service->saveSetting(PrintKey::MarginRight, QString::number(right));
        service->saveSetting(PrintKey::Orientation, QString::number(orientation));
        if (zoom >= 0)
            service->saveSetting(PrintKey::ZoomType, QString::number(zoom));
    }
    accept();
}
