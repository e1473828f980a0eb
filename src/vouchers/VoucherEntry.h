#pragma once

// What the voucher lists ask of a voucher entry window: show voucher sno
// (its header, then its lines).
class VoucherEntry {
public:
    virtual ~VoucherEntry() = default;
    virtual void DispData(long ncode) = 0;
};
