#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One calendar, a row of `calendars`. `url` names the source: "local://calendar/<id>"
// for device calendars, the collection URL for CalDAV, the feed URL for webcal,
// the provider's id for Google and Microsoft.
struct Calendar
{
    QString id;
    QString account_id;
    QString url;
    QString name;
    QString description;
    QString color = QStringLiteral("#4285F4");
    QString timezone = QStringLiteral("UTC");
    bool is_visible = true;
    bool is_read_only = false;
    bool is_default = false;
    QString ctag;
    QString sync_token;
    QString delta_sync_token;
    QString supported_components = QStringLiteral("[\"VEVENT\"]");
    int sort_order = 0;
    QString canonical_key;
    bool sync_enabled = false;
    bool is_shared = false;
    bool shared_with_me = false;
    QString last_sync_error;
    QDateTime created_at;
    QDateTime updated_at;

    friend bool operator==(const Calendar &a, const Calendar &b);
    friend bool operator!=(const Calendar &a, const Calendar &b) { return !(a == b); }
};

Q_DECLARE_METATYPE(Calendar)
