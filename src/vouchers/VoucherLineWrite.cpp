/*
 * Runs a line write in one transaction, first checking that the voucher's header row still exists,
 * and turns the two rollback exceptions into their LineWrite results.
 */
#include "vouchers/VoucherLineWrite.h"

#include "core/db/DataAccess.h"

LineWrite RunLineWrite(const QString& headerTable, long sno, const std::function<bool()>& body)
{
    LineWrite result = LineWrite::Done;
    try {
        RunInTransaction([&] {
            if (QueryRows(QStringLiteral("SELECT 1 FROM %1 WHERE sno = ?").arg(headerTable),
                          SqlParams{qint64(sno)})
                    .isEmpty()) {
                result = LineWrite::VoucherGone;
                return;
            }
            result = body() ? LineWrite::Done : LineWrite::LineGone;
        });
    } catch (const AmountOutOfRange&) {
        return LineWrite::OutOfRange;
    } catch (const StopNotOnRoute&) {
        return LineWrite::NotOnRoute;
    }
    return result;
}
