#pragma once

// Registers the voucher entry windows and the voucher lists with the form
// registry. Called once at start, and by tests that open these windows.
void RegisterVoucherForms();
