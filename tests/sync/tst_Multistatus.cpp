#include "sync/CalDavClient.h"
#include "sync/Multistatus.h"

#include <QTest>

class tst_Multistatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatASyncAsks()
    {
        // Prefixes of the servers' own choosing, a 404 propstat beside a 200
        // one, a removed member, CDATA, entities and non-ASCII.
        const QByteArray xml
            = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<x:multistatus xmlns:x=\"DAV:\" xmlns:cal=\"urn:ietf:params:xml:ns:caldav\" "
              "xmlns:cs=\"http://calendarserver.org/ns/\">\n"
              " <x:response><x:href> /zo%C3%AB/cal/ </x:href>\n"
              "  "
              "<x:propstat><x:prop><x:resourcetype><x:collection/><cal:calendar/></"
              "x:resourcetype>\n"
              "   <x:displayname>Zoë &amp; Co</x:displayname>\n"
              "   <cal:supported-calendar-component-set><cal:comp name=\"VTODO\"/><cal:comp "
              "name=\"VEVENT\"/></cal:supported-calendar-component-set>\n"
              "   "
              "<x:current-user-principal><x:href>/zo%C3%AB/</x:href></x:current-user-principal>\n"
              "   <cs:getctag>42</cs:getctag></x:prop><x:status>HTTP/1.1 200 "
              "OK</x:status></x:propstat>\n"
              "  "
              "<x:propstat><x:prop><cal:calendar-home-set/><x:getetag>\"stale\"</x:getetag></"
              "x:prop>\n"
              "   <x:status>HTTP/1.1 404 Not Found</x:status></x:propstat></x:response>\n"
              " <x:response><x:href>/zo%C3%AB/cal/a.ics</"
              "x:href><x:propstat><x:prop><x:getetag>\"e1\"</x:getetag>\n"
              "  <cal:calendar-data><![CDATA[BEGIN:VCALENDAR\n"
              "SUMMARY:Ünïcödé <b>\n"
              "END:VCALENDAR]]></cal:calendar-data></x:prop><x:status>HTTP/1.1 200 "
              "OK</x:status></x:propstat></x:response>\n"
              " <x:response><x:href>/zo%C3%AB/cal/gone.ics</x:href><x:status>HTTP/1.1 404 Not "
              "Found</x:status></x:response>\n"
              " <x:sync-token>http://radicale.org/ns/sync/3</x:sync-token>\n"
              "</x:multistatus>";
        const auto result = ParseMultistatus(xml);
        QVERIFY(result);
        QCOMPARE(result->SyncToken, QStringLiteral("http://radicale.org/ns/sync/3"));
        QCOMPARE(result->Responses.size(), 3u);
        const TDavResponse& calendar = result->Responses[0];
        QCOMPARE(calendar.Href, QStringLiteral("/zo%C3%AB/cal/"));
        QVERIFY(calendar.IsCollection && calendar.IsCalendar && calendar.HoldsEvents);
        QCOMPARE(calendar.DisplayName, QStringLiteral("Zoë & Co"));
        QCOMPARE(calendar.PrincipalHref, QStringLiteral("/zo%C3%AB/"));
        QVERIFY(calendar.ETag.isEmpty()); // only under the 404 propstat
        QCOMPARE(result->Responses[1].ETag, QStringLiteral("\"e1\""));
        QVERIFY(result->Responses[1].CalendarData.contains("SUMMARY:Ünïcödé <b>"));
        QCOMPARE(result->Responses[2].Status, 404);
    }

    void refusesWhatIsNoMultistatus_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe garbage <<>>", 17);
        QTest::newRow("HTML error page") << QByteArray("<html><body>502 Bad Gateway</body></html>");
        QTest::newRow("truncated") << QByteArray(
            "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a.ics</d:href><d:propstat>");
        QTest::newRow("wrong namespace") << QByteArray(
            "<d:multistatus "
            "xmlns:d=\"urn:not-dav\"><d:response><d:href>/a</d:href></d:response></d:multistatus>");
        QTest::newRow("no namespace") << QByteArray("<multistatus><response/></multistatus>");
        QTest::newRow("two roots")
            << QByteArray("<d:multistatus xmlns:d=\"DAV:\"/><d:multistatus xmlns:d=\"DAV:\"/>");
        QTest::newRow("entity bomb") << QByteArray(
            "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
            "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
            "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
            "<d:multistatus "
            "xmlns:d=\"DAV:\"><d:sync-token>&e;&e;&e;&e;</d:sync-token></d:multistatus>");
    }
    void refusesWhatIsNoMultistatus()
    {
        QFETCH(QByteArray, xml);
        QVERIFY(!ParseMultistatus(xml));
    }

    void foreignElementsOfTheSameNameDoNotCount()
    {
        const auto result
            = ParseMultistatus("<d:multistatus xmlns:d=\"DAV:\" "
                               "xmlns:o=\"urn:other\"><d:response><d:href>/a.ics</d:href>"
                               "<d:propstat><d:prop><o:getetag>\"foreign\"</"
                               "o:getetag><o:calendar-data>x</o:calendar-data>"
                               "<d:resourcetype><o:calendar/></d:resourcetype></"
                               "d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                               "</d:propstat></d:response></d:multistatus>");
        QVERIFY(result);
        QCOMPARE(result->Responses.size(), 1u);
        QVERIFY(result->Responses[0].ETag.isEmpty());
        QVERIFY(result->Responses[0].CalendarData.isEmpty());
        QVERIFY(!result->Responses[0].IsCalendar);
    }

    void statusLines()
    {
        const std::pair<const char*, int> lines[] { { "HTTP/1.1 200 OK", 200 },
            { " HTTP/1.1 404 Not Found ", 404 }, { "HTTP/2 507", 507 }, { "200 OK", 0 },
            { "HTTP/1.1 abc", 0 }, { "HTTP/1.1 999 Odd", 0 }, { "", 0 } };
        for (const auto& [line, status] : lines)
            QCOMPARE(StatusOfLine(QString::fromLatin1(line)), status);
    }

    void addressesThatMayBeUsed()
    {
        struct TCase {
            const char* Account;
            const char* Target;
            bool AllowUnencrypted;
            bool Refused;
        };
        const TCase cases[] {
            { "https://cal.example.org/dav/", "https://cal.example.org/dav/a.ics", false, false },
            { "http://127.0.0.1:5232/", "http://127.0.0.1:5232/x/", false, false },
            { "http://[::1]:5232/", "http://[::1]:5232/x/", false, false },
            { "http://localhost/", "http://localhost/x/", false, false },
            { "http://cal.example.org/", "http://cal.example.org/x/", false, true },
            { "http://cal.example.org/", "http://cal.example.org/x/", true, false },
            { "https://cal.example.org/", "https://evil.example.com/x/", false, true },
            { "ftp://cal.example.org/", "ftp://cal.example.org/x", true, true },
            { "https:///nohost", "https:///nohost", false, true },
        };
        for (const TCase& c : cases) {
            TCalDavClient client(
                { QUrl(QString::fromLatin1(c.Account)), {}, {}, c.AllowUnencrypted, {} });
            QCOMPARE(!client.RefusalOf(QUrl(QString::fromLatin1(c.Target))).isEmpty(), c.Refused);
        }
        // Credentials written into the address leave it.
        TCalDavClient client(
            { QUrl(QStringLiteral("https://zoe:s3cret@cal.example.org/")), {}, {}, false, {} });
        QCOMPARE(client.Account().User, QStringLiteral("zoe"));
        QCOMPARE(client.Account().Password, QStringLiteral("s3cret"));
        QVERIFY(!client.Account().Url.toString().contains(QStringLiteral("s3cret")));
    }
};

QTEST_GUILESS_MAIN(tst_Multistatus)
#include "tst_Multistatus.moc"
