#include "canonicalcalendarkey.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Keys are compared across devices and releases: the golden values were
// computed outside this code base (sha256 of "<family>:<normalised URL>").
class TestCanonicalCalendarKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void goldenValues_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::newRow("device calendar") << u"quillmarten"_s << u"local://calendar/quillmarten-personal-default"_s
                                         << u"39ef9c929e9d42f1a2110500f2c6be30e8b7cc2e00c17dfc386607acd22d219c"_s;
        QTest::newRow("cloud calendar") << u"quillmarten"_s << u"quillmarten://5b0c1f3e"_s
                                        << u"7cd166339822e576e1139ec40d86d74edf9b7cf8030c96859c286f95fca3b4c5"_s;
        QTest::newRow("CalDAV collection") << u"caldav"_s << u"https://dav.example.org/calendars/alice/work/"_s
                                           << u"372343ebaacfc3ba3c6db9aac72f91f802974bd1e793b4b1afd5fcc0b78c4417"_s;
        QTest::newRow("iCloud preset: default port dropped, collection slash added")
            << u"icloud"_s << u"https://p42-caldav.icloud.example:443/123/calendars/home"_s
            << u"6684f28ea69ea5691ed4182412e6bb673adc900d52b2eed67b4b1facc71bf1da"_s;
        QTest::newRow("relative CalDAV href as it stands")
            << u"caldav"_s << u"/calendars/alice/home/"_s
            << u"ba24ce1a788e101230615f31ff222b50fe335be6051a14b5487fca8baeb94703"_s;
        QTest::newRow("Google id in lower case")
            << u"google"_s << u"Alice.Smith@Example.com"_s
            << u"0b1c40012c4960e8648025d96cbba7ea35b927d9074c6aa7d8b7865e0a247424"_s;
        QTest::newRow("Microsoft id as it stands")
            << u"microsoft"_s << u"AAMkAGI2TG93AAA="_s
            << u"33a4a8c6425d76b402de81f92f100071fffb92c0d40de1b784ddf1e5839390aa"_s;
        QTest::newRow("webcal feed") << u"webcal"_s << u"webcal://feeds.example.net/holidays/de.ics"_s
                                     << u"8d4f1ed9250d8db2445d68e8fc005f331bca8d57140b8dc4416d95382885bdfa"_s;
    }
    void goldenValues()
    {
        QFETCH(QString, type);
        QFETCH(QString, url);
        QFETCH(QString, key);
        QCOMPARE(canonicalCalendarKey(type, url), std::optional<QString>(key));
    }

    void sameCalendar_data()
    {
        QTest::addColumn<QString>("typeA");
        QTest::addColumn<QString>("urlA");
        QTest::addColumn<QString>("typeB");
        QTest::addColumn<QString>("urlB");
        QTest::addColumn<bool>("same");

        const QString cal = u"https://dav.example.org/cal/"_s;
        // Same calendar
        QTest::newRow("scheme, host case and default port do not matter")
            << u"caldav"_s << cal << u"caldav"_s << u"HTTP://DAV.Example.org:80/cal/"_s << true;
        QTest::newRow("collection without its trailing slash")
            << u"caldav"_s << cal << u"caldav"_s << u"https://dav.example.org/cal"_s << true;
        QTest::newRow("CalDAV presets share one family") << u"caldav"_s << cal << u"zoho"_s << cal << true;
        QTest::newRow("account type in any case, padded") << u"caldav"_s << cal << u" CalDAV "_s << cal << true;
        QTest::newRow("credentials in the URL are dropped")
            << u"caldav"_s << cal << u"caldav"_s << u"https://alice:secret@dav.example.org/cal/"_s << true;
        QTest::newRow("dot segments resolved")
            << u"caldav"_s << cal << u"caldav"_s << u"https://dav.example.org/x/./y/../../cal/"_s << true;
        QTest::newRow("spaces and percent-encoding agree")
            << u"caldav"_s << u"https://dav.example.org/my%20caf%c3%a9/"_s << u"caldav"_s
            << u"https://dav.example.org/my café/"_s << true;
        QTest::newRow("international host name and its ACE form")
            << u"caldav"_s << u"https://bücher.example/cal/"_s << u"caldav"_s << u"https://xn--bcher-kva.example/cal/"_s
            << true;
        QTest::newRow("host with a trailing dot")
            << u"caldav"_s << cal << u"caldav"_s << u"https://dav.example.org./cal/"_s << true;
        QTest::newRow("fragment dropped") << u"caldav"_s << cal << u"caldav"_s << cal + u"#top"_s << true;
        QTest::newRow("webcal and https reach the same feed")
            << u"webcal"_s << u"webcal://feeds.example.net/a.ics"_s << u"webcal"_s
            << u"https://feeds.example.net/a.ics"_s << true;

        // Different calendars
        QTest::newRow("a feed file gets no trailing slash")
            << u"webcal"_s << u"webcal://feeds.example.net/a.ics"_s << u"webcal"_s
            << u"webcal://feeds.example.net/a.ics/"_s << false;
        QTest::newRow("port 80 is not the default of https")
            << u"caldav"_s << cal << u"caldav"_s << u"https://dav.example.org:80/cal/"_s << false;
        QTest::newRow("path case matters")
            << u"caldav"_s << cal << u"caldav"_s << u"https://dav.example.org/Cal/"_s << false;
        QTest::newRow("query kept") << u"webcal"_s << u"https://f.example/a.ics?token=a"_s << u"webcal"_s
                                    << u"https://f.example/a.ics?token=b"_s << false;
        QTest::newRow("Microsoft ids are case-sensitive")
            << u"microsoft"_s << u"AAMk"_s << u"microsoft"_s << u"aamk"_s << false;
        QTest::newRow("the same URL in two families") << u"caldav"_s << cal << u"webcal"_s << cal << false;
    }
    void sameCalendar()
    {
        QFETCH(QString, typeA);
        QFETCH(QString, urlA);
        QFETCH(QString, typeB);
        QFETCH(QString, urlB);
        QFETCH(bool, same);
        const std::optional<QString> a = canonicalCalendarKey(typeA, urlA);
        const std::optional<QString> b = canonicalCalendarKey(typeB, urlB);
        QVERIFY(a && b);
        QCOMPARE(a->size(), 64);
        QCOMPARE(*a == *b, same);
    }

    void noKey_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("url");
        QTest::newRow("unknown account type") << u"exchange"_s << u"https://mail.example/cal/"_s;
        QTest::newRow("empty URL") << u"caldav"_s << QString();
        QTest::newRow("blank URL") << u"google"_s << u"   "_s;
    }
    void noKey()
    {
        QFETCH(QString, type);
        QFETCH(QString, url);
        QCOMPARE(canonicalCalendarKey(type, url), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCanonicalCalendarKey)
#include "tst_canonicalcalendarkey.moc"
