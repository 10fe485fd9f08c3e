-- A device database last written by a newer release, which recorded a higher user_version.
PRAGMA user_version = 40;
CREATE TABLE sync_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
INSERT INTO sync_meta(key, value) VALUES ('sale_no_seq', '17');
