/*
 * Opens db as ANA and enables the role before it installs the exception handler and the modal
 * hook; TearDown removes them in the reverse order. In between, errors and windows land in the
 * fixture instead of stopping the run, so a test fills respostas or janela before it acts and
 * inspects erros and mensagens afterwards.
 */
#include "testsupport/DataBaseTest.h"

#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"

namespace testsupport {

void DataBaseTest::SetUp()
{
    uiTestApp();
    db = std::make_unique<Database>(QStringLiteral("Data_Base"));
    db->SetParams(databaseParams("ANA"));
    db->Open();
    {
        // The session as the host hands it over: the product role enabled
        // with its password (a deployment setting).
        Query papel(*db);
        papel.SQL->Add(QStringLiteral("SELECT kavro.habilita_papel('KAVRO_USER', :senha)"));
        papel.ParamByName(QStringLiteral("senha")).SetAsString(qEnvironmentVariable("VALTRINO_ROLE_PASSWORD"));
        papel.Open();
    }
    antigo_ = Application::SetOnException(
        [this](QObject *, const std::exception &e) { erros << QString::fromUtf8(e.what()); });
    hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
        switch (r.kind) {
        case ModalRequest::Kind::Message:
            mensagens << r.text;
            return ModalResult::OK;
        case ModalRequest::Kind::Input:
            if (respostas.isEmpty())
                return ModalResult::Cancel;
            r.value = respostas.takeFirst();
            return ModalResult::OK;
        case ModalRequest::Kind::Window:
            return janela ? janela(r.window) : ModalResult::Cancel;
        default:
            return ModalResult::Cancel;
        }
    });
}

void DataBaseTest::TearDown()
{
    // The hook and the error handler both capture this, so they go before the fixture does; db
    // goes last.
    hook_.reset();
    Application::SetOnException(antigo_);
    db.reset();
}

QString DataBaseTest::valor(const QString &sql)
{
    Query q(*db);
    q.SQL.SetText(sql);
    q.Open();
    // The marker tells a missing row from an empty value; only the first column of the first row
    // is read.
    return q.IsEmpty() ? QStringLiteral("<nenhuma linha>") : q.Fields(0).AsString();
}

QString DataBaseTest::valorAdmin(const QString &sql)
{
    return QString::fromStdString(valueAdmin(sql.toStdString()));
}

} // namespace testsupport
