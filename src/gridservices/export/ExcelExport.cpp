#include "gridservices/export/ExcelExport.h"

#include "core/AppContext.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "gridservices/export/GridWorkbook.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/grid/GridStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

void unexpected(const std::exception& e)
{
    ShowUnexpectedError(e, QStringLiteral("ExportToExcelFile"), OwnerKind::Module,
                        QStringLiteral("modExcel"));
}

// A failing step shows the unexpected-error box and the export goes on with
// the next step.
template <class F> void step(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        unexpected(e);
    }
}

// The most one sheet of a workbook holds.
constexpr qint64 kSheetRows = 1048576;
constexpr qint64 kSheetCols = 16384;

QString grouped(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

// Why the grid cannot go into one sheet, with the numbers; empty when it can.
QString tooLargeForASheet(const GridStore& sp, bool withHeaders)
{
    const int headers = withHeaders ? sp.colHeaderRows() : 0;
    const qint64 rows = qint64(sp.maxRows()) + headers;
    const qint64 cols = sp.maxCols();
    if (rows <= kSheetRows && cols <= kSheetCols)
        return QString();
    QString rowText = QStringLiteral("행 수: ") + grouped(rows) + QStringLiteral(" (");
    if (headers > 0)
        rowText += QStringLiteral("머리글 ") + QString::number(headers) + QStringLiteral("줄 포함, ");
    rowText += QStringLiteral("최대 ") + grouped(kSheetRows) + QLatin1Char(')');
    return QStringLiteral("엑셀 시트 한 장에 담을 수 있는 크기를 넘어 내보낼 수 없습니다.") + kCrLf
           + kCrLf + rowText + kCrLf + QStringLiteral("열 수: ") + grouped(cols)
           + QStringLiteral(" (최대 ") + grouped(kSheetCols) + QLatin1Char(')') + kCrLf + kCrLf
           + QStringLiteral("조회 범위를 줄여서 다시 내보내세요.");
}

// The hourglass for as long as the writing takes.
class BusyCursor {
public:
    BusyCursor()
    {
        m_on = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (m_on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_on = false;
};
}

QString ExcelExportFolder()
{
    return QDir(app().appFolder()).filePath(QStringLiteral("ExpExcel"));
}

QString ExcelExportStem(const QDateTime& at)
{
    return QDir(ExcelExportFolder())
        .filePath(QStringLiteral("Exp") + at.toString(QStringLiteral("yyMMdd_HHmmss")));
}

QString ExportToExcelFile(const GridStore& sp, const QString& sSheetName, bool bUnlock,
                          bool bNoQuestion, bool bWholeBook, bool bOpen, bool bWithHeaders)
{
    if (sp.dataRowCnt() == 0) {
        MsgInfo(QStringLiteral("엑셀로 보낼 데이터가 없습니다.") + kCrLf
                + QStringLiteral("자료 검색후 엑셀로 보내세요."));
        return QString();
    }
    // Refused before anything is asked or written.
    const QString tooLarge = tooLargeForASheet(sp, bWithHeaders);
    if (!tooLarge.isEmpty()) {
        MsgWarn(tooLarge);
        return QString();
    }
    if (!bNoQuestion) {
        try {
            const int answer = MsgYesNo(
                QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?") + kCrLf + kCrLf
                    + QStringLiteral("※내보낸 자료가 엑셀에서 편집되지 않을 경우,") + kCrLf
                    + QStringLiteral("엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요."),
                QString(), true);
            if (answer != MsgYes)
                return QString();
        } catch (const std::exception& e) {
            unexpected(e);
            return QString();
        }
    }

    // The header rows go straight into the sheet, so the grid is never
    // changed: its rows, formulas, locks and drawing stay as they are.
    step([&] {
        const QString folder = ExcelExportFolder();
        if (!QDir().mkpath(folder))
            throw AppError(75, QStringLiteral("경로/파일 액세스 오류입니다. (")
                                   + QDir::toNativeSeparators(folder) + QLatin1Char(')'));
    });

    QString book;
    QString log;
    step([&] {
        // Every export adds a new pair of files: a second export within the
        // same second gets "_2", "_3", ... rather than replacing the first,
        // which may still be open in the spreadsheet program.
        const QString base = ExcelExportStem(app().clock().now());
        QString stem = base;
        for (int n = 2; QFileInfo::exists(stem + QStringLiteral(".xlsx"))
                        || QFileInfo::exists(stem + QStringLiteral("LOG.TXT"));
             ++n)
            stem = base + QLatin1Char('_') + QString::number(n);
        book = QDir::toNativeSeparators(stem + QStringLiteral(".xlsx"));
        log = QDir::toNativeSeparators(stem + QStringLiteral("LOG.TXT"));
    });

    bool written = false;
    {
        BusyCursor busy;
        step([&] {
            if (book.isEmpty())
                return;
            GridSheetOptions opt;
            // The whole book of a grid is its one sheet under its own name.
            opt.sheetName = bWholeBook ? QStringLiteral("Sheet1") : sSheetName;
            opt.withHeaders = bWithHeaders;
            opt.unlocked = bUnlock;
            written = WriteGridWorkbook(sp, book, log, opt).ok;
        });
    }

    QString result;
    step([&] {
        if (written) {
            result = book;
            // Without a program for it the clerk is told where the file is.
            if (bOpen && !app().launcher().openUrl(book))
                MsgInfo(QStringLiteral("엑셀 파일을 열 수 없습니다.") + kCrLf
                        + QStringLiteral("파일은 아래 위치에 저장되었습니다.") + kCrLf + kCrLf
                        + QDir::toNativeSeparators(QFileInfo(book).absoluteFilePath()));
        } else {
            MsgWarn(QStringLiteral("엑셀로 내보내기에 실패했습니다."));
        }
    });
    return result;
}
