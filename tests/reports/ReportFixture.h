#pragma once

#include "app/core/AppContext.h"
#include "app/db/Connection.h"

// The report fixture: a few vouchers with known sums around December 2026.
//
//   voucher  date        writer  route         vehicle  driver          lines
//   1        2026-11-30  01      01-1          1001     D01             1 (outside)
//   2        2026-12-01  01      01-1          1001     D01 김철수      2: qnt 15, total 15,500
//   3        2026-12-01  02      01-10         1002     D02 김철수      2 (one without stop): 6, 10,000
//   4        2026-12-06  09 (no user) 01-2     1003     D09 (no row)    1: 3, 6,000
//   7        2026-12-06  02      99 (no route) 1001     D03 이영희      1: 2, 2,000
//   5        2026-12-31  01      01-1          1002     D03 이영희      2: 8, 8,200
//   6        2027-01-01  01      01-1          1001     D01             1 (outside)
//
// December in total: 34 tickets, 40,000 ticket income, 1,700 cash, 41,700.
// 2026-12-06 is a Sunday, 2026-12-01 a Tuesday, 2026-12-31 a Thursday.
inline const char* kReportFixtureSql = R"SQL(
INSERT INTO local_user (code, loginid, name) VALUES ('01', 'admin', '관리자'), ('02', 'clerk', '박서기');
INSERT INTO driver (code, name) VALUES ('D01', '김철수'), ('D02', '김철수'), ('D03', '이영희');
INSERT INTO car (code, carno, dvcode) VALUES ('1001', '서울70사1001', 'D01'),
    ('1002', '서울70사1002', 'D02'), ('1003', '서울70사1003', 'D03');
INSERT INTO station (code, stname) VALUES ('S01', '터미널'), ('S02', '시청'), ('S03', '대학로');
INSERT INTO course_m (sn, code1, code2, code3, csname, totkm) VALUES
    (1, 1, 1, '01-1', '시내순환', 12.5), (2, 1, 2, '01-2', '시외직행', 30),
    (3, 1, 10, '01-10', '공항리무진', 45);
INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, sumqnt, sumsubtot, sumcash, sumtotal) VALUES
    (1, '01', '2026-11-30', 1, '1001', 'D01', 12.5, 1, 1000, 0, 1000),
    (2, '01', '2026-12-01', 1, '1001', 'D01', 12.5, 15, 15000, 500, 15500),
    (3, '02', '2026-12-01', 3, '1002', 'D02', 45, 6, 9000, 1000, 10000),
    (4, '09', '2026-12-06', 2, '1003', 'D09', 30, 3, 6000, 0, 6000),
    (5, '01', '2026-12-31', 1, '1002', 'D03', 12.5, 8, 8000, 200, 8200),
    (6, '01', '2027-01-01', 1, '1001', 'D01', 12.5, 2, 2000, 0, 2000),
    (7, '02', '2026-12-06', 99, '1001', 'D03', 0, 2, 2000, 0, 2000);
INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total) VALUES
    (1, 1, 'S01', '07:00', 1000, 1, 1000, 0, 1000),
    (2, 1, 'S01', '08:00', 1000, 10, 10000, 500, 10500),
    (2, 2, 'S02', '08:30', 1000, 5, 5000, 0, 5000),
    (3, 1, 'S01', '09:00', 1500, 4, 6000, 1000, 7000),
    (3, 2, '', '09:40', 1500, 2, 3000, 0, 3000),
    (4, 1, 'S03', '10:00', 2000, 3, 6000, 0, 6000),
    (5, 1, 'S02', '18:00', 1000, 7, 7000, 200, 7200),
    (5, 2, 'S03', '18:30', 1000, 1, 1000, 0, 1000),
    (6, 1, 'S01', '07:00', 1000, 2, 2000, 0, 2000),
    (7, 1, 'S02', '11:00', 1000, 2, 2000, 0, 2000);
)SQL";

inline void loadReportFixture()
{
    app().conn()->execScript(QString::fromUtf8(kReportFixtureSql));
}

// The management reports' rows: July and August 2025, apart from every
// other report's period. They use the drivers D01, D02 (both 김철수, codes
// next to each other) and D03 of the rows above, and add three drivers whose
// same-name codes lie apart (M11 and M13 박민수, M12 최영수 between them) and
// three routes (1901 and 1902 share course number 3; 1903 is course 12).
// The reports read voucher headers only, so these vouchers have no lines.
//
//   voucher  date        route        vehicle  driver           km   qnt  cash  total
//   1901     2025-07-01  1901 (3)     1001     D01              120  10   500   10,500
//   1902     2025-07-01  1902 (3)     1001     D01               80   5     0    5,000
//   1903     2025-07-01  1903 (12)    1002     D02              120   4   200    4,200
//   1904     2025-07-01  1903 (12)    1002     D02              120   6     0    6,000
//   1905     2025-07-02  1902 (3)     1003     M11               50   3     0    3,000
//   1906     2025-07-03  1901 (3)     1001     M13               40   2   100    2,100
//   1907     2025-07-03  1903 (12)    1003     M12               60   7     0    7,000
//   1908     2025-07-03  1901 (3)     1002     M19 (no row)      30   1     0    1,000
//   1909     2025-08-04  1901 (3)     1001     D03               40   8     0    8,000
//   1910     2025-08-04  1901 (3)     1001     M11               40   5   300    5,300
//   1911     2025-08-05  1999 (none)  1001     M13               25   3     0    3,000
//   1912     2025-08-05  1903 (12)    1001     '' (none)         20   1     0    1,000
//
// Ticket income is 1,000 a ticket. In all: 55 tickets, 1,100 cash, 56,100.
//
// Travel-expense vouchers (lines: vehicle, driver, route, amount):
//
//   voucher  date        lines
//   1901     2025-07-01  1001 D01 route 1901: 3,000; 1002 D02 route 1903: 1,500
//   1902     2025-07-01  1001 D01 route 1902: 1,000 (same vehicle, date, course)
//   1903     2025-07-02  1003 M11 route 1901: 4,000 (more than the day's income)
//   1904     2025-07-03  1002 M19 no route: 500
//   1905     2025-07-20  1003 M12 route 1901: 900 (no trip that day)
//   1906     2025-08-04  1001 M11 route 1901: 300
//   1907     2025-08-06  1004 M12 route 1903: 700 (a vehicle without trips)
//
// In all 11,900: 10,900 in July, 1,000 in August.
inline const char* kManagementFixtureSql = R"SQL(
INSERT INTO driver (code, name) VALUES ('M11', '박민수'), ('M12', '최영수'), ('M13', '박민수');
INSERT INTO course_m (sn, code1, code2, code3, csname, totkm) VALUES
    (1901, 3, 1, '03-1', '북부순환', 40), (1902, 3, 2, '03-2', '북부급행', 50),
    (1903, 12, 9, '12-9', '남부직행', 60);
INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, sumqnt, sumsubtot, sumcash, sumtotal) VALUES
    (1901, '01', '2025-07-01', 1901, '1001', 'D01', 120, 10, 10000, 500, 10500),
    (1902, '01', '2025-07-01', 1902, '1001', 'D01', 80, 5, 5000, 0, 5000),
    (1903, '02', '2025-07-01', 1903, '1002', 'D02', 120, 4, 4000, 200, 4200),
    (1904, '02', '2025-07-01', 1903, '1002', 'D02', 120, 6, 6000, 0, 6000),
    (1905, '01', '2025-07-02', 1902, '1003', 'M11', 50, 3, 3000, 0, 3000),
    (1906, '01', '2025-07-03', 1901, '1001', 'M13', 40, 2, 2000, 100, 2100),
    (1907, '02', '2025-07-03', 1903, '1003', 'M12', 60, 7, 7000, 0, 7000),
    (1908, '02', '2025-07-03', 1901, '1002', 'M19', 30, 1, 1000, 0, 1000),
    (1909, '01', '2025-08-04', 1901, '1001', 'D03', 40, 8, 8000, 0, 8000),
    (1910, '01', '2025-08-04', 1901, '1001', 'M11', 40, 5, 5000, 300, 5300),
    (1911, '02', '2025-08-05', 1999, '1001', 'M13', 25, 3, 3000, 0, 3000),
    (1912, '02', '2025-08-05', 1903, '1001', '', 20, 1, 1000, 0, 1000);
INSERT INTO expense_m (sno, writer, dealdate) VALUES
    (1901, '01', '2025-07-01'), (1902, '02', '2025-07-01'), (1903, '01', '2025-07-02'),
    (1904, '01', '2025-07-03'), (1905, '01', '2025-07-20'), (1906, '01', '2025-08-04'),
    (1907, '02', '2025-08-06');
INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total) VALUES
    (1901, 1, '1001', 'D01', 1901, '08:00', '주유비', 3000),
    (1901, 2, '1002', 'D02', 1903, '09:00', '통행료', 1500),
    (1902, 1, '1001', 'D01', 1902, '12:00', '식대', 1000),
    (1903, 1, '1003', 'M11', 1901, '', '정비비', 4000),
    (1904, 1, '1002', 'M19', 0, '', '주차비', 500),
    (1905, 1, '1003', 'M12', 1901, '', '세차', 900),
    (1906, 1, '1001', 'M11', 1901, '', '통행료', 300),
    (1907, 1, '1004', 'M12', 1903, '', '주유비', 700);
)SQL";

// The base rows and the management reports' rows.
inline void loadManagementFixture()
{
    loadReportFixture();
    app().conn()->execScript(QString::fromUtf8(kManagementFixtureSql));
}
