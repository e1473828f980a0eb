/*
 * Registers the trip voucher's factory by name, then has the expense vouchers register theirs.
 */
#include "vouchers/VoucherForms.h"

#include "core/forms/FormRegistry.h"
#include "vouchers/expense/FSExp_save.h"
#include "vouchers/trip/FSSale_save.h"

void RegisterVoucherForms()
{
    RegisterForm(QStringLiteral("FSSale_save"), [] { return new FSSale_save; });
    RegisterExpenseVoucherForms();
}
