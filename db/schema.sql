-- The main database: six master tables, four voucher tables and dbinfo.
-- Text is never Null and compares without regard to letter case; AutoNumber
-- keys are never reused; line tables go with their headers.

CREATE TABLE dbinfo (
    id       INTEGER PRIMARY KEY CHECK (id = 1),
    pwdhash  TEXT NOT NULL DEFAULT ''          -- hash of the database password; '' for none
);
INSERT INTO dbinfo (id, pwdhash) VALUES (1, '');

CREATE TABLE local_user (
    code      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    loginid   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    name      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    loginpwd  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    hidden    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_local_user_loginid ON local_user (loginid);

CREATE TABLE driver (
    code      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    writer    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    name      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    serial    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zipcode   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    addr1     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    addr2     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    telno     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    hpno      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    hidden    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_driver_name ON driver (name);
CREATE INDEX ix_driver_writer ON driver (writer);

CREATE TABLE car (
    code      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    writer    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    carno     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    cartype   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    date1     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    date2     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    capacity  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dvcode    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    hidden    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_car_carno ON car (carno);
CREATE INDEX ix_car_dvcode ON car (dvcode);
CREATE INDEX ix_car_writer ON car (writer);

CREATE TABLE station (
    code      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    writer    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    stname    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    hidden    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_station_stname ON station (stname);
CREATE INDEX ix_station_writer ON station (writer);

CREATE TABLE course_m (
    sn        INTEGER PRIMARY KEY AUTOINCREMENT,
    writer    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    code1     INTEGER NOT NULL DEFAULT 0,
    code2     INTEGER NOT NULL DEFAULT 0,
    code3     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    csname    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    totkm     REAL NOT NULL DEFAULT 0,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    regdate   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    hidden    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_course_m_code ON course_m (code1, code2);
CREATE INDEX ix_course_m_writer ON course_m (writer);

CREATE TABLE course_d (
    mno       INTEGER NOT NULL REFERENCES course_m (sn) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    stcode    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    stime     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PRIMARY KEY (mno, seq)
);
CREATE INDEX ix_course_d_stcode ON course_d (stcode);

CREATE TABLE sale_m (
    sno        INTEGER PRIMARY KEY AUTOINCREMENT,
    writer     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dealdate   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bigo       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    csno       INTEGER NOT NULL DEFAULT 0,
    cacode     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dvcode     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    totkm      REAL NOT NULL DEFAULT 0,
    regdate    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sumqnt     INTEGER NOT NULL DEFAULT 0,
    sumsubtot  INTEGER NOT NULL DEFAULT 0,
    sumcash    INTEGER NOT NULL DEFAULT 0,
    sumtotal   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_sale_m_dealdate ON sale_m (dealdate);
CREATE INDEX ix_sale_m_csno ON sale_m (csno);
CREATE INDEX ix_sale_m_cacode ON sale_m (cacode);
CREATE INDEX ix_sale_m_dvcode ON sale_m (dvcode);
CREATE INDEX ix_sale_m_writer ON sale_m (writer);

CREATE TABLE sale_d (
    mno       INTEGER NOT NULL REFERENCES sale_m (sno) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    stcode    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    stime     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    price     INTEGER NOT NULL DEFAULT 0,
    qnt       INTEGER NOT NULL DEFAULT 0,
    subtot    INTEGER NOT NULL DEFAULT 0,
    cash      INTEGER NOT NULL DEFAULT 0,
    total     INTEGER NOT NULL DEFAULT 0,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PRIMARY KEY (mno, seq)
);
CREATE INDEX ix_sale_d_stcode ON sale_d (stcode);

CREATE TABLE expense_m (
    sno       INTEGER PRIMARY KEY AUTOINCREMENT,
    writer    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dealdate  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bigo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    regdate   TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX ix_expense_m_dealdate ON expense_m (dealdate);
CREATE INDEX ix_expense_m_writer ON expense_m (writer);

CREATE TABLE expense_d (
    mno       INTEGER NOT NULL REFERENCES expense_m (sno) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    cacode    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dvcode    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    csno      INTEGER NOT NULL DEFAULT 0,
    stime     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    remarks   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    total     INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (mno, seq)
);
CREATE INDEX ix_expense_d_cacode ON expense_d (cacode);
CREATE INDEX ix_expense_d_dvcode ON expense_d (dvcode);
CREATE INDEX ix_expense_d_csno ON expense_d (csno);

-- What serves speed only: the trip lines summed per day, route and stop, for
-- the year reports that only sum lines. The triggers keep it equal to the
-- lines joined to their voucher after every write statement, in its
-- transaction, for every writer and every conflict form; lines counts a
-- row's lines, and the row goes with its last.
-- Every change is made AFTER the row's write: a row that OR IGNORE or an
-- upsert's DO NOTHING skips, or that fails under OR FAIL, fires no AFTER
-- trigger and so changes nothing here (a BEFORE trigger runs for it all the
-- same, and what it did would stay).
-- sale_day_counted holds each voucher whose lines are summed: the date and
-- route they are summed under and how many they are. The line triggers sum
-- under it rather than under the header, so that
--  - the lines a voucher's delete takes with it (the cascade comes after the
--    header is gone) still find where they were summed;
--  - a voucher that REPLACE removes unseen (a row REPLACE removes fires no
--    delete trigger unless recursive_triggers is on) is still known by its
--    number: the voucher written under that number moves the lines left
--    under it from there (the replaced voucher's own, when foreign keys are
--    off, or none);
--  - a line that REPLACE removes unseen leaves its voucher counted with a
--    line more than it has: the write that removed it finds that and sums
--    that voucher's day and route again from the lines (a line written over
--    another voucher's line by naming its hidden rowid is not seen).
-- After every statement it holds every voucher with its date and route.
-- The insert triggers add and take sums one line at a time, and none of their
-- statements builds a temporary table or sorts: a bulk writer (a restore, an
-- import) runs them for every row, and a voucher written before its lines
-- (always, for a new one) then costs only a few lookups.
-- This part stays at the end: the program takes it from here on to add it to
-- older databases, and to make again what an older program made of it.
CREATE TABLE sale_day (
    dealdate  TEXT NOT NULL COLLATE NOCASE,
    csno      INTEGER NOT NULL,
    stcode    TEXT NOT NULL COLLATE NOCASE,
    qnt       INTEGER NOT NULL,
    subtot    INTEGER NOT NULL,
    cash      INTEGER NOT NULL,
    total     INTEGER NOT NULL,
    lines     INTEGER NOT NULL,
    PRIMARY KEY (dealdate, csno, stcode)
) WITHOUT ROWID;

CREATE TABLE sale_day_counted (
    sno       INTEGER PRIMARY KEY,
    dealdate  TEXT NOT NULL COLLATE NOCASE,
    csno      INTEGER NOT NULL,
    lines     INTEGER NOT NULL
);
CREATE INDEX sale_day_counted_day ON sale_day_counted (dealdate, csno);

CREATE TRIGGER sale_day_line_insert AFTER INSERT ON sale_d BEGIN
    -- Counted with a line more than the voucher has: a line this one replaced
    -- unseen. The count is marked -1 until the voucher's day and route are
    -- summed again.
    UPDATE sale_day_counted
        SET lines = CASE WHEN lines + 1 = (SELECT COUNT(*) FROM sale_d WHERE mno = NEW.mno)
                         THEN lines + 1 ELSE -1 END
        WHERE sno = NEW.mno;
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT v.dealdate, v.csno, NEW.stcode, NEW.qnt, NEW.subtot, NEW.cash, NEW.total, 1
        FROM sale_day_counted AS v WHERE v.sno = NEW.mno
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
    DELETE FROM sale_day WHERE (dealdate, csno) = (
        SELECT dealdate, csno FROM sale_day_counted WHERE sno = NEW.mno AND lines = -1);
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT v.dealdate, v.csno, d.stcode, d.qnt, d.subtot, d.cash, d.total, 1
        FROM sale_day_counted AS v JOIN sale_d AS d ON d.mno = v.sno
        WHERE (v.dealdate, v.csno) = (
            SELECT dealdate, csno FROM sale_day_counted WHERE sno = NEW.mno AND lines = -1)
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
    UPDATE sale_day_counted SET lines = (SELECT COUNT(*) FROM sale_d WHERE mno = NEW.mno)
        WHERE sno = NEW.mno AND lines = -1;
END;

CREATE TRIGGER sale_day_line_delete AFTER DELETE ON sale_d BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - OLD.qnt, subtot = sale_day.subtot - OLD.subtot,
            cash = sale_day.cash - OLD.cash, total = sale_day.total - OLD.total,
            lines = sale_day.lines - 1
        FROM sale_day_counted AS v WHERE v.sno = OLD.mno AND sale_day.dealdate = v.dealdate
            AND sale_day.csno = v.csno AND sale_day.stcode = OLD.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND stcode = OLD.stcode
        AND (dealdate, csno) = (SELECT dealdate, csno FROM sale_day_counted WHERE sno = OLD.mno);
    UPDATE sale_day_counted SET lines = lines - 1 WHERE sno = OLD.mno;
END;

-- A line's stop or values changed where it stands.
CREATE TRIGGER sale_day_line_update AFTER UPDATE OF stcode, qnt, subtot, cash, total ON sale_d
WHEN OLD.mno IS NEW.mno AND OLD.seq IS NEW.seq AND (OLD.stcode IS NOT NEW.stcode
    OR OLD.qnt IS NOT NEW.qnt OR OLD.subtot IS NOT NEW.subtot OR OLD.cash IS NOT NEW.cash
    OR OLD.total IS NOT NEW.total)
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - OLD.qnt, subtot = sale_day.subtot - OLD.subtot,
            cash = sale_day.cash - OLD.cash, total = sale_day.total - OLD.total,
            lines = sale_day.lines - 1
        FROM sale_day_counted AS v WHERE v.sno = OLD.mno AND sale_day.dealdate = v.dealdate
            AND sale_day.csno = v.csno AND sale_day.stcode = OLD.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND stcode = OLD.stcode
        AND (dealdate, csno) = (SELECT dealdate, csno FROM sale_day_counted WHERE sno = OLD.mno);
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT v.dealdate, v.csno, NEW.stcode, NEW.qnt, NEW.subtot, NEW.cash, NEW.total, 1
        FROM sale_day_counted AS v WHERE v.sno = NEW.mno
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
END;

-- A line moved to another voucher or line number: out as on a delete, in as
-- on an insert. Moved onto another line's key by UPDATE OR REPLACE it
-- removes that one unseen, and the voucher it came to is summed again.
CREATE TRIGGER sale_day_line_rekey AFTER UPDATE OF mno, seq ON sale_d
WHEN OLD.mno IS NOT NEW.mno OR OLD.seq IS NOT NEW.seq
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - OLD.qnt, subtot = sale_day.subtot - OLD.subtot,
            cash = sale_day.cash - OLD.cash, total = sale_day.total - OLD.total,
            lines = sale_day.lines - 1
        FROM sale_day_counted AS v WHERE v.sno = OLD.mno AND sale_day.dealdate = v.dealdate
            AND sale_day.csno = v.csno AND sale_day.stcode = OLD.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND stcode = OLD.stcode
        AND (dealdate, csno) = (SELECT dealdate, csno FROM sale_day_counted WHERE sno = OLD.mno);
    UPDATE sale_day_counted SET lines = lines - 1 WHERE OLD.mno IS NOT NEW.mno AND sno = OLD.mno;
    UPDATE sale_day_counted
        SET lines = CASE WHEN lines + (OLD.mno IS NOT NEW.mno)
                              = (SELECT COUNT(*) FROM sale_d WHERE mno = NEW.mno)
                         THEN lines + (OLD.mno IS NOT NEW.mno) ELSE -1 END
        WHERE sno = NEW.mno;
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT v.dealdate, v.csno, NEW.stcode, NEW.qnt, NEW.subtot, NEW.cash, NEW.total, 1
        FROM sale_day_counted AS v WHERE v.sno = NEW.mno
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
    DELETE FROM sale_day WHERE (dealdate, csno) = (
        SELECT dealdate, csno FROM sale_day_counted WHERE sno = NEW.mno AND lines = -1);
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT v.dealdate, v.csno, d.stcode, d.qnt, d.subtot, d.cash, d.total, 1
        FROM sale_day_counted AS v JOIN sale_d AS d ON d.mno = v.sno
        WHERE (v.dealdate, v.csno) = (
            SELECT dealdate, csno FROM sale_day_counted WHERE sno = NEW.mno AND lines = -1)
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
    UPDATE sale_day_counted SET lines = (SELECT COUNT(*) FROM sale_d WHERE mno = NEW.mno)
        WHERE sno = NEW.mno AND lines = -1;
END;

-- A voucher written: the lines under its number are summed under its date and
-- route; lines summed under the number elsewhere (a voucher REPLACE removed
-- unseen) move from there.
CREATE TRIGGER sale_day_voucher_insert AFTER INSERT ON sale_m BEGIN
    UPDATE sale_day SET (qnt, subtot, cash, total, lines) = (
            SELECT sale_day.qnt - SUM(qnt), sale_day.subtot - SUM(subtot),
                   sale_day.cash - SUM(cash), sale_day.total - SUM(total),
                   sale_day.lines - COUNT(*)
            FROM sale_d WHERE mno = NEW.sno AND stcode = sale_day.stcode)
        WHERE (dealdate, csno) = (
            SELECT dealdate, csno FROM sale_day_counted
            WHERE sno = NEW.sno AND (dealdate IS NOT NEW.dealdate OR csno IS NOT NEW.csno))
            AND EXISTS (SELECT 1 FROM sale_d WHERE mno = NEW.sno AND stcode = sale_day.stcode);
    DELETE FROM sale_day WHERE lines = 0 AND (dealdate, csno) = (
        SELECT dealdate, csno FROM sale_day_counted
        WHERE sno = NEW.sno AND (dealdate IS NOT NEW.dealdate OR csno IS NOT NEW.csno));
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT NEW.dealdate, NEW.csno, stcode, qnt, subtot, cash, total, 1
        FROM sale_d WHERE mno = NEW.sno AND NOT EXISTS (
            SELECT 1 FROM sale_day_counted
            WHERE sno = NEW.sno AND dealdate IS NEW.dealdate AND csno IS NEW.csno)
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
    INSERT INTO sale_day_counted (sno, dealdate, csno, lines)
        VALUES (NEW.sno, NEW.dealdate, NEW.csno, (SELECT COUNT(*) FROM sale_d WHERE mno = NEW.sno))
        ON CONFLICT (sno) DO UPDATE SET dealdate = excluded.dealdate, csno = excluded.csno,
            lines = excluded.lines;
END;

-- A voucher deleted: the lines still under its number (a writer without
-- foreign keys leaves them) leave the summary; the cascade's have already.
CREATE TRIGGER sale_day_voucher_delete AFTER DELETE ON sale_m BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - l.qnt, subtot = sale_day.subtot - l.subtot,
            cash = sale_day.cash - l.cash, total = sale_day.total - l.total,
            lines = sale_day.lines - l.lines
        FROM sale_day_counted AS v,
             (SELECT stcode, SUM(qnt) AS qnt, SUM(subtot) AS subtot, SUM(cash) AS cash,
                     SUM(total) AS total, COUNT(*) AS lines
              FROM sale_d WHERE mno = OLD.sno GROUP BY stcode) AS l
        WHERE v.sno = OLD.sno AND sale_day.dealdate = v.dealdate AND sale_day.csno = v.csno
            AND sale_day.stcode = l.stcode;
    DELETE FROM sale_day WHERE lines = 0
        AND (dealdate, csno) = (SELECT dealdate, csno FROM sale_day_counted WHERE sno = OLD.sno);
    DELETE FROM sale_day_counted WHERE sno = OLD.sno;
END;

-- A voucher renumbered, or given another date or route: what its old number
-- left goes as on a delete, and the new number's lines come as on an insert.
-- UPDATE OF matches the names a statement sets, so the number's other names
-- are listed too; without a list the trigger would run for the program's
-- every write of a voucher's sums.
CREATE TRIGGER sale_day_voucher_update AFTER UPDATE OF sno, dealdate, csno, rowid, oid, _rowid_ ON sale_m
WHEN OLD.sno IS NOT NEW.sno OR OLD.dealdate IS NOT NEW.dealdate OR OLD.csno IS NOT NEW.csno
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - l.qnt, subtot = sale_day.subtot - l.subtot,
            cash = sale_day.cash - l.cash, total = sale_day.total - l.total,
            lines = sale_day.lines - l.lines
        FROM sale_day_counted AS v,
             (SELECT stcode, SUM(qnt) AS qnt, SUM(subtot) AS subtot, SUM(cash) AS cash,
                     SUM(total) AS total, COUNT(*) AS lines
              FROM sale_d WHERE mno = OLD.sno GROUP BY stcode) AS l
        WHERE OLD.sno IS NOT NEW.sno AND v.sno = OLD.sno AND sale_day.dealdate = v.dealdate
            AND sale_day.csno = v.csno AND sale_day.stcode = l.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND (dealdate, csno) = (
        SELECT dealdate, csno FROM sale_day_counted WHERE OLD.sno IS NOT NEW.sno AND sno = OLD.sno);
    DELETE FROM sale_day_counted WHERE OLD.sno IS NOT NEW.sno AND sno = OLD.sno;

    UPDATE sale_day SET qnt = sale_day.qnt - l.qnt, subtot = sale_day.subtot - l.subtot,
            cash = sale_day.cash - l.cash, total = sale_day.total - l.total,
            lines = sale_day.lines - l.lines
        FROM sale_day_counted AS v,
             (SELECT stcode, SUM(qnt) AS qnt, SUM(subtot) AS subtot, SUM(cash) AS cash,
                     SUM(total) AS total, COUNT(*) AS lines
              FROM sale_d WHERE mno = NEW.sno GROUP BY stcode) AS l
        WHERE v.sno = NEW.sno AND (v.dealdate IS NOT NEW.dealdate OR v.csno IS NOT NEW.csno)
            AND sale_day.dealdate = v.dealdate AND sale_day.csno = v.csno
            AND sale_day.stcode = l.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND (dealdate, csno) = (
        SELECT dealdate, csno FROM sale_day_counted
        WHERE sno = NEW.sno AND (dealdate IS NOT NEW.dealdate OR csno IS NOT NEW.csno));
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT NEW.dealdate, NEW.csno, stcode, SUM(qnt), SUM(subtot), SUM(cash), SUM(total), COUNT(*)
        FROM sale_d WHERE mno = NEW.sno AND NOT EXISTS (
            SELECT 1 FROM sale_day_counted
            WHERE sno = NEW.sno AND dealdate IS NEW.dealdate AND csno IS NEW.csno)
        GROUP BY stcode
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
    INSERT INTO sale_day_counted (sno, dealdate, csno, lines)
        VALUES (NEW.sno, NEW.dealdate, NEW.csno, (SELECT COUNT(*) FROM sale_d WHERE mno = NEW.sno))
        ON CONFLICT (sno) DO UPDATE SET dealdate = excluded.dealdate, csno = excluded.csno,
            lines = excluded.lines;
END;
