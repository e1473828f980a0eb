#include "vouchers/VoucherForms.h"

#include "vouchers/expense/FSExp_save.h"

void RegisterVoucherForms()
{
    RegisterExpenseVoucherForms();
}
