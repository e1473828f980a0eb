#pragma once

#include "core/AppContext.h"
#include "core/db/Connection.h"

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

// The rows of the management reports by vehicle, driver, day and month:
// July and August 2025, apart from every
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
inline const char* kMonthlyManagementFixtureSql = R"SQL(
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
inline void loadMonthlyManagementFixture()
{
    loadReportFixture();
    app().conn()->execScript(QString::fromUtf8(kMonthlyManagementFixtureSql));
}

// Further vouchers for the average income and stop detail reports, all in
// March 2025, so that nothing of the fixture above changes. Courses 3 to 6;
// route 05-1 twice under one name (sn 23, 24) and once under another (25).
//
//   voucher  date        course (sn)     total    lines: stop time fare x tickets
//   101      2025-03-03  03 (21)         10,000   S01 09:00 1000x6, S02 12:00 2000x2
//   102      2025-03-04  03 (21)         20,000   S01 08:59 900x20 (+2,000 cash)
//   103      2025-03-05  03 (21)         30,000   S01 12:01 2100x10, S03 13:00 1500x6
//   104      2025-03-05  04 (22)          1,000   S02 10:00 1000x1
//   105      2025-03-06  04 (22)          2,001   S02 11:30 1000x2 (+1 cash)
//   106      2025-03-07  05 (23)          5,000   S03 07:30 1000x5
//   107      2025-03-07  05 (24)          7,000   S03 07:40 1000x7
//   108      2025-03-08  05 (25)          9,000   S01 09:30 1500x6
//   109      2025-03-09  06 (26)          4,000   S02 15:00 2000x2
//
// March 2025 in total: 9 vouchers, 67 tickets, 86,000 ticket income, 2,001
// cash, 88,001.
inline const char* kMarch2025FixtureSql = R"SQL(
INSERT INTO course_m (sn, code1, code2, code3, csname, totkm) VALUES
    (21, 3, 1, '03-1', '남부순환', 20), (22, 4, 1, '04-1', '북부순환', 20),
    (23, 5, 1, '05-1', '동부순환', 20), (24, 5, 2, '05-1', '동부순환', 20),
    (25, 5, 3, '05-1', '동부급행', 20), (26, 6, 1, '06-1', '서부순환', 20);
INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, sumqnt, sumsubtot, sumcash, sumtotal) VALUES
    (101, '01', '2025-03-03', 21, '1001', 'D01', 8, 10000, 0, 10000),
    (102, '01', '2025-03-04', 21, '1001', 'D01', 20, 18000, 2000, 20000),
    (103, '01', '2025-03-05', 21, '1002', 'D02', 16, 30000, 0, 30000),
    (104, '02', '2025-03-05', 22, '1002', 'D02', 1, 1000, 0, 1000),
    (105, '02', '2025-03-06', 22, '1003', 'D03', 2, 2000, 1, 2001),
    (106, '02', '2025-03-07', 23, '1003', 'D03', 5, 5000, 0, 5000),
    (107, '01', '2025-03-07', 24, '1001', 'D01', 7, 7000, 0, 7000),
    (108, '01', '2025-03-08', 25, '1002', 'D02', 6, 9000, 0, 9000),
    (109, '02', '2025-03-09', 26, '1003', 'D03', 2, 4000, 0, 4000);
INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total) VALUES
    (101, 1, 'S01', '09:00', 1000, 6, 6000, 0, 6000),
    (101, 2, 'S02', '12:00', 2000, 2, 4000, 0, 4000),
    (102, 1, 'S01', '08:59', 900, 20, 18000, 2000, 20000),
    (103, 1, 'S01', '12:01', 2100, 10, 21000, 0, 21000),
    (103, 2, 'S03', '13:00', 1500, 6, 9000, 0, 9000),
    (104, 1, 'S02', '10:00', 1000, 1, 1000, 0, 1000),
    (105, 1, 'S02', '11:30', 1000, 2, 2000, 1, 2001),
    (106, 1, 'S03', '07:30', 1000, 5, 5000, 0, 5000),
    (107, 1, 'S03', '07:40', 1000, 7, 7000, 0, 7000),
    (108, 1, 'S01', '09:30', 1500, 6, 9000, 0, 9000),
    (109, 1, 'S02', '15:00', 2000, 2, 4000, 0, 4000);
)SQL";

// Adds the March 2025 vouchers; their stops are those of the fixture above,
// which must be loaded first.
inline void loadMarch2025Fixture()
{
    app().conn()->execScript(QString::fromUtf8(kMarch2025FixtureSql));
}

// More rows for the management reports, loaded after the fixture above by
// their tests only (the trip-line reports never see them): other months of
// 2026, a voucher of 2025, travel expenses, a Saturday, a course number 3
// and a second stop named "시청".
//
//   voucher  date              route        vehicle  driver      line(s)             total
//   8        2026-03-10 (Tue)  01-2, 40 km  1003     D02         S02 4 x 1,000       4,000
//   9        2026-03-10 (Tue)  01-2, 45 km  1003     D04 박민수  S04 (시청) 4 x 1,000  4,000
//   13       2026-03-10 (Tue)  01-1         1002     D03         S01 0 tickets           0
//   10       2026-03-14 (Sat)  03-1 (no. 3) 1001     D01         S01 3 x 1,000       3,000
//   11       2026-10-20 (Tue)  01-2, 40 km  1003     D04         S03 1 x 500           500
//   12       2026-10-25 (Sun)  01-1         1002     D02         S03 -1 x 800 (refund) -800
//   14       2025-12-31 (Wed)  01-1         1001     D01         S01 9 x 1,000       9,000
//
//   expense  date        lines (vehicle: amount)
//   1        2026-12-01  1001: 1,500; 1004 (no vehicle row, no voucher): 700
//   2        2026-11-15  1002: 300
//   3        2025-12-20  1001: 5,000
//   4        2027-01-05  1001: 100
inline const char* kManagementFixtureSql = R"SQL(
INSERT INTO driver (code, name) VALUES ('D04', '박민수');
INSERT INTO station (code, stname) VALUES ('S04', '시청');
INSERT INTO course_m (sn, code1, code2, code3, csname, totkm) VALUES (4, 3, 1, '03-1', '산업단지', 20);
INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, sumqnt, sumsubtot, sumcash, sumtotal) VALUES
    (8, '01', '2026-03-10', 2, '1003', 'D02', 40, 4, 4000, 0, 4000),
    (9, '01', '2026-03-10', 2, '1003', 'D04', 45, 4, 4000, 0, 4000),
    (13, '01', '2026-03-10', 1, '1002', 'D03', 12.5, 0, 0, 0, 0),
    (10, '01', '2026-03-14', 4, '1001', 'D01', 20, 3, 3000, 0, 3000),
    (11, '02', '2026-10-20', 2, '1003', 'D04', 40, 1, 500, 0, 500),
    (12, '02', '2026-10-25', 1, '1002', 'D02', 12.5, -1, -800, 0, -800),
    (14, '01', '2025-12-31', 1, '1001', 'D01', 12.5, 9, 9000, 0, 9000);
INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total) VALUES
    (8, 1, 'S02', '09:00', 1000, 4, 4000, 0, 4000),
    (9, 1, 'S04', '09:30', 1000, 4, 4000, 0, 4000),
    (13, 1, 'S01', '06:00', 1000, 0, 0, 0, 0),
    (10, 1, 'S01', '10:00', 1000, 3, 3000, 0, 3000),
    (11, 1, 'S03', '12:00', 500, 1, 500, 0, 500),
    (12, 1, 'S03', '13:00', 800, -1, -800, 0, -800),
    (14, 1, 'S01', '07:00', 1000, 9, 9000, 0, 9000);
INSERT INTO expense_m (sno, writer, dealdate) VALUES
    (1, '01', '2026-12-01'), (2, '01', '2026-11-15'), (3, '01', '2025-12-20'), (4, '01', '2027-01-05');
INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, total) VALUES
    (1, 1, '1001', 'D01', 1, 1500), (1, 2, '1004', '', 0, 700),
    (2, 1, '1002', 'D02', 3, 300), (3, 1, '1001', 'D01', 1, 5000), (4, 1, '1001', 'D01', 1, 100);
)SQL";

inline void loadManagementFixture()
{
    app().conn()->execScript(QString::fromUtf8(kManagementFixtureSql));
}

// Rows for the voucher status reports by route and course, the vehicle-course
// report and the expense reports, loaded after the fixture above by their
// tests only: February 2027 trips (course numbers 7 and 12; routes 31 and 32
// share the display code 07-1; vehicle 10'7 has a quote in its code) and
// travel-expense vouchers.
//
//   voucher  date        route           vehicle  driver  km   qnt  total
//   201      2027-02-03  31 07-1 (7)     1001     D01     40   5    5,000
//   202      2027-02-03  31 07-1 (7)     1001     D01     55   4    4,300 (cash 300)
//   203      2027-02-03  31 07-1 (7)     1001     D01     40   1    1,000
//   204      2027-02-05  32 07-1 (7)     10'7     D03     20   2    2,000
//   205      2027-02-05  33 12-1 (12)    1002     D02     30   3    3,100 (cash 100)
//
//   expense  date        writer        lines (vehicle, driver, route: amount)
//   201      2026-11-30  01            1001 D01 route 1: 999 (outside)
//   202      2026-12-01  01            1001 D01 route 1: 3,000; 1002 D02 route 3: 1,500
//   203      2026-12-01  02            1001 D01 route 2: 2,000 (same key as 3,000 above)
//   204      2026-12-06  09 (no user)  1003 D09 (no row) route 2: 700
//   205      2026-12-20  01            1003 D03 route 1: 400 (no trip that day)
//   206      2026-12-31  01            1002 D03 route 99 (no row): 600; 1002 D03 route 1: 2,500
//   207      2027-02-03  01            1001 D01 route 31: 10,000
//   208      2027-02-05  02            10'7 D03 route 32: 800
//
// December's expense lines total 10,700.
inline const char* kStatusFixtureSql = R"SQL(
INSERT INTO car (code, carno, dvcode) VALUES ('10''7', '경기70바1007', 'D03');
INSERT INTO course_m (sn, code1, code2, code3, csname, totkm) VALUES
    (31, 7, 1, '07-1', '해안선', 40), (32, 7, 2, '07-1', '해안선(임시)', 20),
    (33, 12, 1, '12-1', '산업단지', 30);
INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, sumqnt, sumsubtot, sumcash, sumtotal) VALUES
    (201, '01', '2027-02-03', 31, '1001', 'D01', 40, 5, 5000, 0, 5000),
    (202, '01', '2027-02-03', 31, '1001', 'D01', 55, 4, 4000, 300, 4300),
    (203, '02', '2027-02-03', 31, '1001', 'D01', 40, 1, 1000, 0, 1000),
    (204, '02', '2027-02-05', 32, '10''7', 'D03', 20, 2, 2000, 0, 2000),
    (205, '01', '2027-02-05', 33, '1002', 'D02', 30, 3, 3000, 100, 3100);
INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total) VALUES
    (201, 1, 'S01', '07:00', 1000, 5, 5000, 0, 5000),
    (202, 1, 'S02', '13:00', 1000, 4, 4000, 300, 4300),
    (203, 1, 'S01', '17:00', 1000, 1, 1000, 0, 1000),
    (204, 1, 'S03', '09:00', 1000, 2, 2000, 0, 2000),
    (205, 1, 'S01', '06:30', 1000, 3, 3000, 100, 3100);
INSERT INTO expense_m (sno, writer, dealdate) VALUES
    (201, '01', '2026-11-30'), (202, '01', '2026-12-01'), (203, '02', '2026-12-01'),
    (204, '09', '2026-12-06'), (205, '01', '2026-12-20'), (206, '01', '2026-12-31'),
    (207, '01', '2027-02-03'), (208, '02', '2027-02-05');
INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total) VALUES
    (201, 1, '1001', 'D01', 1, '', '전월 주유비', 999),
    (202, 1, '1001', 'D01', 1, '08:00', '주유비', 3000),
    (202, 2, '1002', 'D02', 3, '09:00', '통행료', 1500),
    (203, 1, '1001', 'D01', 2, '12:00', '식대', 2000),
    (204, 1, '1003', 'D09', 2, '10:00', '세차', 700),
    (205, 1, '1003', 'D03', 1, '', '주차비', 400),
    (206, 1, '1002', 'D03', 99, '18:00', '기타', 600),
    (206, 2, '1002', 'D03', 1, '18:10', '주유비', 2500),
    (207, 1, '1001', 'D01', 31, '07:00', '주유비', 10000),
    (208, 1, '10''7', 'D03', 32, '', '통행료', 800);
)SQL";

inline void loadStatusFixture()
{
    app().conn()->execScript(QString::fromUtf8(kStatusFixtureSql));
}
