#pragma once

#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "masterdata/MasterDataForms.h"

#include <QString>
#include <QStringList>

// A small set of master records, open and closed, for the picker and lookup
// tests. Routes: sn 1 "01-1", sn 2 "01-2", sn 3 "02-1" (closed), sn 4 "02-2".
inline void insertMasterFixture()
{
    const QStringList statements{
        "INSERT INTO station (code, writer, stname, bigo, hidden) VALUES"
        " ('01', '00', '터미널', '본점', 0), ('02', '00', '시청앞', '', 0),"
        " ('03', '00', 'It''s 역', '', 0), ('09', '00', '폐쇄정류장', '', 1)",
        "INSERT INTO driver (code, writer, name, telno, hpno, addr1, addr2, bigo, hidden) VALUES"
        " ('0001', '00', '김철수', '', '010-1234-5678', '서울 중구', '1번지', '반장', 0),"
        " ('0002', '00', '이영희', '02-123-4567', '010-9999-0000', '', '', '', 0),"
        " ('0009', '00', '박퇴사', '', '', '', '', '', 1)",
        "INSERT INTO car (code, writer, carno, dvcode, bigo, hidden) VALUES"
        " ('0001', '00', '서울70가1234', '0001', '', 0), ('0002', '00', '서울70가5678', '0002', '', 0),"
        " ('0009', '00', '서울70가9999', '0001', '', 1)",
        "INSERT INTO course_m (sn, writer, code1, code2, code3, csname, totkm, bigo, hidden) VALUES"
        " (1, '00', 1, 1, '01-1', '서울-부산', 400, '', 0), (2, '00', 1, 2, '01-2', '서울-대전', 150, '', 0),"
        " (3, '00', 2, 1, '02-1', '부산-대구', 100, '', 1), (4, '00', 2, 2, '02-2', '대구-광주', 200, '', 0)",
        "INSERT INTO local_user (code, loginid, name) VALUES ('01', 'KIM', '김사원')",
    };
    for (const QString& s : statements)
        ExecSQL(s);
}

// The transient-notice program, so that notices are recorded as started.
inline void installNoticeProgram(TestApp& app)
{
    writeFile(app.path(QStringLiteral("Nimbrel.exe")));
}

// A test application over the master fixture, logged in as the system user,
// with its notices recorded and the master-data windows registered; null
// when its database did not open.
inline std::unique_ptr<TestApp> openMasterApp()
{
    auto testApp = std::make_unique<TestApp>();
    if (!testApp->openMainDb())
        return nullptr;
    app().gUserCode = QStringLiteral("00");
    insertMasterFixture();
    installNoticeProgram(*testApp);
    RegisterMasterDataForms();
    return testApp;
}

inline QString recordKey(const QString& key, const QString& display)
{
    return key + QChar(u'\0') + display;
}
