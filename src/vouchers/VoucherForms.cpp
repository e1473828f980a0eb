#include "vouchers/VoucherForms.h"

void RegisterVoucherForms()
{
}
