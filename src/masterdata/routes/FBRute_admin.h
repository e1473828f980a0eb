#pragma once

#include "masterdata/lists/MasterListWindow.h"

class RouteListQuery;

// The child window "코스노선 관리": every course route with its stops, one
// row per stop, the route's code, name and distance merged over its rows.
// A route's block of rows is rewritten in place after its dialog saved it,
// and deleted whole with the route.
class FBRute_admin : public MasterListWindow {
    Q_OBJECT
public:
    explicit FBRute_admin(QWidget* parent = nullptr);

    void ShowRecCount() override;
    // The sn of the active row ("" without rows).
    QString GetSelCode() const override;
    long GetSelSn(int row) const;

    void SyncUpdateRute(MasterEditDialog* Frm, int eUpdateMode) override;

protected:
    bool confirmDelete(const QString& sn) override;
    void removeDeletedRows() override;

private:
    const RouteListQuery& routes() const;
};
