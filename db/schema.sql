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
-- lines joined to their voucher, in the transaction of every write and for
-- every writer; lines counts a row's lines, and the row goes with its last.
-- A voucher's delete takes its lines out before the header goes, since the
-- cascaded line deletes no longer find the header's date. A row that REPLACE
-- removes fires no delete trigger (unless recursive_triggers is on), so each
-- write notes the row holding its new key before, and takes it out after:
-- the note is made before the conflict is resolved, and only a write that
-- went through takes it out (OR IGNORE and upserts leave the note unused).
-- A delete trigger that does fire takes the row out itself and drops the note.
-- This part stays at the end: the program takes it from here on to add it to
-- older databases.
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

-- What the current row's write may replace: a line (seq) or a whole voucher's
-- lines by stop (seq Null), under the date and route they are summed under.
-- Only the row being written has notes here; each write clears the rest.
CREATE TABLE sale_day_replaced (
    mno       INTEGER NOT NULL,
    seq       INTEGER,
    dealdate  TEXT NOT NULL COLLATE NOCASE,
    csno      INTEGER NOT NULL,
    stcode    TEXT NOT NULL COLLATE NOCASE,
    qnt       INTEGER NOT NULL,
    subtot    INTEGER NOT NULL,
    cash      INTEGER NOT NULL,
    total     INTEGER NOT NULL,
    lines     INTEGER NOT NULL
);

CREATE TRIGGER sale_day_line_insert AFTER INSERT ON sale_d BEGIN
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT m.dealdate, m.csno, NEW.stcode, NEW.qnt, NEW.subtot, NEW.cash, NEW.total, 1
        FROM sale_m AS m WHERE m.sno = NEW.mno
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
END;

CREATE TRIGGER sale_day_line_delete AFTER DELETE ON sale_d BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - OLD.qnt, subtot = sale_day.subtot - OLD.subtot,
            cash = sale_day.cash - OLD.cash, total = sale_day.total - OLD.total,
            lines = sale_day.lines - 1
        FROM sale_m AS m WHERE m.sno = OLD.mno AND sale_day.dealdate = m.dealdate
            AND sale_day.csno = m.csno AND sale_day.stcode = OLD.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND stcode = OLD.stcode
        AND dealdate = (SELECT dealdate FROM sale_m WHERE sno = OLD.mno)
        AND csno = (SELECT csno FROM sale_m WHERE sno = OLD.mno);
    DELETE FROM sale_day_replaced WHERE mno = OLD.mno AND seq = OLD.seq;
END;

CREATE TRIGGER sale_day_line_update AFTER UPDATE OF mno, stcode, qnt, subtot, cash, total ON sale_d
WHEN OLD.mno IS NOT NEW.mno OR OLD.stcode IS NOT NEW.stcode OR OLD.qnt IS NOT NEW.qnt
    OR OLD.subtot IS NOT NEW.subtot OR OLD.cash IS NOT NEW.cash OR OLD.total IS NOT NEW.total
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - OLD.qnt, subtot = sale_day.subtot - OLD.subtot,
            cash = sale_day.cash - OLD.cash, total = sale_day.total - OLD.total,
            lines = sale_day.lines - 1
        FROM sale_m AS m WHERE m.sno = OLD.mno AND sale_day.dealdate = m.dealdate
            AND sale_day.csno = m.csno AND sale_day.stcode = OLD.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND stcode = OLD.stcode
        AND dealdate = (SELECT dealdate FROM sale_m WHERE sno = OLD.mno)
        AND csno = (SELECT csno FROM sale_m WHERE sno = OLD.mno);
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT m.dealdate, m.csno, NEW.stcode, NEW.qnt, NEW.subtot, NEW.cash, NEW.total, 1
        FROM sale_m AS m WHERE m.sno = NEW.mno
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
END;

CREATE TRIGGER sale_day_voucher_insert AFTER INSERT ON sale_m BEGIN
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT NEW.dealdate, NEW.csno, stcode, SUM(qnt), SUM(subtot), SUM(cash), SUM(total), COUNT(*)
        FROM sale_d WHERE mno = NEW.sno GROUP BY stcode
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
END;

CREATE TRIGGER sale_day_voucher_delete BEFORE DELETE ON sale_m BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - l.qnt, subtot = sale_day.subtot - l.subtot,
            cash = sale_day.cash - l.cash, total = sale_day.total - l.total,
            lines = sale_day.lines - l.lines
        FROM (SELECT stcode, SUM(qnt) AS qnt, SUM(subtot) AS subtot, SUM(cash) AS cash,
                     SUM(total) AS total, COUNT(*) AS lines
              FROM sale_d WHERE mno = OLD.sno GROUP BY stcode) AS l
        WHERE sale_day.dealdate = OLD.dealdate AND sale_day.csno = OLD.csno
            AND sale_day.stcode = l.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND dealdate = OLD.dealdate AND csno = OLD.csno;
    DELETE FROM sale_day_replaced WHERE mno = OLD.sno AND seq IS NULL;
END;

CREATE TRIGGER sale_day_voucher_move_out BEFORE UPDATE OF sno, dealdate, csno ON sale_m
WHEN OLD.sno IS NOT NEW.sno OR OLD.dealdate IS NOT NEW.dealdate OR OLD.csno IS NOT NEW.csno
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - l.qnt, subtot = sale_day.subtot - l.subtot,
            cash = sale_day.cash - l.cash, total = sale_day.total - l.total,
            lines = sale_day.lines - l.lines
        FROM (SELECT stcode, SUM(qnt) AS qnt, SUM(subtot) AS subtot, SUM(cash) AS cash,
                     SUM(total) AS total, COUNT(*) AS lines
              FROM sale_d WHERE mno = OLD.sno GROUP BY stcode) AS l
        WHERE sale_day.dealdate = OLD.dealdate AND sale_day.csno = OLD.csno
            AND sale_day.stcode = l.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND dealdate = OLD.dealdate AND csno = OLD.csno;
END;

CREATE TRIGGER sale_day_voucher_move_in AFTER UPDATE OF sno, dealdate, csno ON sale_m
WHEN OLD.sno IS NOT NEW.sno OR OLD.dealdate IS NOT NEW.dealdate OR OLD.csno IS NOT NEW.csno
BEGIN
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT NEW.dealdate, NEW.csno, stcode, SUM(qnt), SUM(subtot), SUM(cash), SUM(total), COUNT(*)
        FROM sale_d WHERE mno = NEW.sno GROUP BY stcode
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
END;

-- The row a write replaces: noted before the write, taken out after it.
CREATE TRIGGER sale_day_line_insert_note BEFORE INSERT ON sale_d BEGIN
    DELETE FROM sale_day_replaced;
    INSERT INTO sale_day_replaced (mno, seq, dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT d.mno, d.seq, m.dealdate, m.csno, d.stcode, d.qnt, d.subtot, d.cash, d.total, 1
        FROM sale_d AS d JOIN sale_m AS m ON m.sno = d.mno
        WHERE d.mno = NEW.mno AND d.seq = NEW.seq;
END;

CREATE TRIGGER sale_day_line_insert_replaced AFTER INSERT ON sale_d
WHEN EXISTS (SELECT 1 FROM sale_day_replaced)
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - r.qnt, subtot = sale_day.subtot - r.subtot,
            cash = sale_day.cash - r.cash, total = sale_day.total - r.total,
            lines = sale_day.lines - r.lines
        FROM sale_day_replaced AS r
        WHERE r.mno = NEW.mno AND r.seq = NEW.seq AND sale_day.dealdate = r.dealdate
            AND sale_day.csno = r.csno AND sale_day.stcode = r.stcode;
    DELETE FROM sale_day WHERE lines = 0
        AND dealdate = (SELECT dealdate FROM sale_day_replaced AS r WHERE r.mno = NEW.mno AND r.seq = NEW.seq LIMIT 1)
        AND csno = (SELECT csno FROM sale_day_replaced AS r WHERE r.mno = NEW.mno AND r.seq = NEW.seq LIMIT 1);
    DELETE FROM sale_day_replaced;
END;

CREATE TRIGGER sale_day_line_rekey_note BEFORE UPDATE OF mno, seq ON sale_d
WHEN OLD.mno IS NOT NEW.mno OR OLD.seq IS NOT NEW.seq
BEGIN
    DELETE FROM sale_day_replaced;
    INSERT INTO sale_day_replaced (mno, seq, dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT d.mno, d.seq, m.dealdate, m.csno, d.stcode, d.qnt, d.subtot, d.cash, d.total, 1
        FROM sale_d AS d JOIN sale_m AS m ON m.sno = d.mno
        WHERE d.mno = NEW.mno AND d.seq = NEW.seq;
END;

CREATE TRIGGER sale_day_line_rekey_replaced AFTER UPDATE OF mno, seq ON sale_d
WHEN (OLD.mno IS NOT NEW.mno OR OLD.seq IS NOT NEW.seq) AND EXISTS (SELECT 1 FROM sale_day_replaced)
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - r.qnt, subtot = sale_day.subtot - r.subtot,
            cash = sale_day.cash - r.cash, total = sale_day.total - r.total,
            lines = sale_day.lines - r.lines
        FROM sale_day_replaced AS r
        WHERE r.mno = NEW.mno AND r.seq = NEW.seq AND sale_day.dealdate = r.dealdate
            AND sale_day.csno = r.csno AND sale_day.stcode = r.stcode;
    DELETE FROM sale_day WHERE lines = 0
        AND dealdate = (SELECT dealdate FROM sale_day_replaced AS r WHERE r.mno = NEW.mno AND r.seq = NEW.seq LIMIT 1)
        AND csno = (SELECT csno FROM sale_day_replaced AS r WHERE r.mno = NEW.mno AND r.seq = NEW.seq LIMIT 1);
    DELETE FROM sale_day_replaced;
END;

CREATE TRIGGER sale_day_voucher_insert_note BEFORE INSERT ON sale_m BEGIN
    DELETE FROM sale_day_replaced;
    INSERT INTO sale_day_replaced (mno, seq, dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT m.sno, NULL, m.dealdate, m.csno, d.stcode, SUM(d.qnt), SUM(d.subtot), SUM(d.cash),
               SUM(d.total), COUNT(*)
        FROM sale_m AS m JOIN sale_d AS d ON d.mno = m.sno
        WHERE m.sno = NEW.sno GROUP BY d.stcode;
END;

CREATE TRIGGER sale_day_voucher_insert_replaced AFTER INSERT ON sale_m
WHEN EXISTS (SELECT 1 FROM sale_day_replaced)
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - r.qnt, subtot = sale_day.subtot - r.subtot,
            cash = sale_day.cash - r.cash, total = sale_day.total - r.total,
            lines = sale_day.lines - r.lines
        FROM sale_day_replaced AS r
        WHERE r.mno = NEW.sno AND r.seq IS NULL AND sale_day.dealdate = r.dealdate
            AND sale_day.csno = r.csno AND sale_day.stcode = r.stcode;
    DELETE FROM sale_day WHERE lines = 0
        AND dealdate = (SELECT dealdate FROM sale_day_replaced AS r WHERE r.mno = NEW.sno AND r.seq IS NULL LIMIT 1)
        AND csno = (SELECT csno FROM sale_day_replaced AS r WHERE r.mno = NEW.sno AND r.seq IS NULL LIMIT 1);
    DELETE FROM sale_day_replaced;
END;

CREATE TRIGGER sale_day_voucher_renumber_note BEFORE UPDATE OF sno ON sale_m
WHEN OLD.sno IS NOT NEW.sno
BEGIN
    DELETE FROM sale_day_replaced;
    INSERT INTO sale_day_replaced (mno, seq, dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT m.sno, NULL, m.dealdate, m.csno, d.stcode, SUM(d.qnt), SUM(d.subtot), SUM(d.cash),
               SUM(d.total), COUNT(*)
        FROM sale_m AS m JOIN sale_d AS d ON d.mno = m.sno
        WHERE m.sno = NEW.sno GROUP BY d.stcode;
END;

CREATE TRIGGER sale_day_voucher_renumber_replaced AFTER UPDATE OF sno ON sale_m
WHEN (OLD.sno IS NOT NEW.sno) AND EXISTS (SELECT 1 FROM sale_day_replaced)
BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - r.qnt, subtot = sale_day.subtot - r.subtot,
            cash = sale_day.cash - r.cash, total = sale_day.total - r.total,
            lines = sale_day.lines - r.lines
        FROM sale_day_replaced AS r
        WHERE r.mno = NEW.sno AND r.seq IS NULL AND sale_day.dealdate = r.dealdate
            AND sale_day.csno = r.csno AND sale_day.stcode = r.stcode;
    DELETE FROM sale_day WHERE lines = 0
        AND dealdate = (SELECT dealdate FROM sale_day_replaced AS r WHERE r.mno = NEW.sno AND r.seq IS NULL LIMIT 1)
        AND csno = (SELECT csno FROM sale_day_replaced AS r WHERE r.mno = NEW.sno AND r.seq IS NULL LIMIT 1);
    DELETE FROM sale_day_replaced;
END;
