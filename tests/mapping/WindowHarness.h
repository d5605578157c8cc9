#pragma once

// What the window tests of the mapping windows share: a suite database, a REFBAS folder with
// court tables written by the test, the messages the windows show, and a way to act inside a
// modal window.

#include "SuiteDatabase.h"
#include "app/UserMessage.h"
#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtTables.h"
#include "mapping/MappingContext.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace sigfis::test {

struct WindowHarness {
    SuiteDatabase db;
    QTemporaryDir refbas;
    CourtTableCache cache;
    UserMessages messages;

    WindowHarness()
    {
        gui::UserDialogs::setMessageHandler(
            [this](QWidget*, const UserMessage& m) { messages << m; });
    }
    ~WindowHarness() { gui::UserDialogs::setMessageHandler({}); }

    MappingContext context()
    {
        MappingContext c;
        c.connection = &db.connection();
        c.refbasFolder = refbas.path() + QLatin1Char('/');
        c.lockCheck = [] { return std::optional<DatabaseLock>(); };
        c.courtTables = &cache;
        return c;
    }

    QString refbasFile(QLatin1String name) const
    {
        return reference::filePath(refbas.path() + QLatin1Char('/'), name);
    }

    // Rows "CODIGO|DESCRICAO" into FONTE_RECURSO_RJ_2011.XML.
    void writeSources(const QStringList& rows) const
    {
        Table t({Field{QStringLiteral("CODIGO"), FieldType::Text, 20, {}},
                 Field{QStringLiteral("DESCRICAO"), FieldType::Text, 80, {}}});
        for (const QString& row : rows)
            t.append({row.section(u'|', 0, 0), row.section(u'|', 1, 1)});
        t.saveXml(refbasFile(reference::FONTE_RECURSO));
    }

    // Rows "ANO|CODIGO|DESCRICAO|TIPO" (revenue) or "CODIGO|DESCRICAO|TIPO" (expense).
    void writeItems(QLatin1String file, const QStringList& rows) const
    {
        const bool revenue = file == reference::ESP_RECEITA;
        Fields fields;
        if (revenue)
            fields << Field{QStringLiteral("ANO"), FieldType::Text, 4, {}};
        fields << Field{QStringLiteral("CODIGO"), FieldType::Text, 20, {}}
               << Field{QStringLiteral("DESCRICAO"), FieldType::Text, 120, {}}
               << Field{QStringLiteral("TIPO"), FieldType::Text, 1, {}};
        Table t(fields);
        for (const QString& row : rows) {
            QVariantList values;
            for (const QString& v : row.split(u'|'))
                values << v;
            t.append(values);
        }
        t.saveXml(refbasFile(file));
    }

    QString scalar(const QString& sql, const SqlParams& params = {})
    {
        Cursor c = db.connection().query(sql, params);
        if (!c.next())
            return QStringLiteral("<no row>");
        return c.isNull(0) ? QStringLiteral("<null>") : c.text(0);
    }
};

// Runs `act` inside the event loop of the first modal window of type T that opens.
template <typename T> void onModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

} // namespace sigfis::test
