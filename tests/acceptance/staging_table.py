# The accounting package's staging table of journal batches, kept in a
# SQLite file of its own, as the acceptance tests stand in for that
# package: "make FILE" creates the table with rows of earlier batches and
# prints no row, "rows FILE" prints every row in the order they were added;
# both as JSON.
import json, sqlite3, sys

command, path = sys.argv[1], sys.argv[2]
db = sqlite3.connect(path)
columns = ('VNEDBT', 'VNEDSP', 'VNEDLN', 'VNANI', 'VNAA', 'VNEXA', 'VNEXR', 'VNDCT')
if command == 'make':
    db.execute('CREATE TABLE F0911Z1 (%s)' % ', '.join(c + ' TEXT' for c in columns))
    db.executemany('INSERT INTO F0911Z1 VALUES (?, ?, ?, ?, ?, ?, ?, ?)', [
        # batch 41 waiting for the package: replaced by the export
        ('41', '0', '10', '6000', '1', 'waiting', '', 'JE'),
        # batch 41 the package has processed: kept
        ('41', '1', '20', '6000', '2', 'processed', '', 'JE'),
        # another batch waiting: kept
        ('40', '0', '10', '6000', '3', 'other batch', '', 'JE'),
    ])
    db.commit()
    print(json.dumps([]))
else:
    print(json.dumps([list(r) for r in db.execute('SELECT * FROM F0911Z1 ORDER BY rowid')]))
