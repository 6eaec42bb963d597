#include "fiscaldocs/gateway/RotinasEdoc.h"

#include "fiscaldocs/gateway/TX2.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"

namespace {

const char *const SqlGravaTX2 = "UPDATE kavro_nfe.nota_fiscal SET arquivo_tx2 = :tx2 WHERE id_nota_fiscal = :id_nota";

const char *const SqlNumeracaoNota = R"(SELECT numero_documento,
       serie,
       chave_acesso
  FROM kavro_nfe.nota_fiscal
 WHERE id_nota_fiscal = :id_nota_fiscal)";

void EscreveNumeracao(DataSet &lista, const Query &nota)
{
    lista.Edit();
    lista.FieldByName(QStringLiteral("numero_documento")).SetAsInteger(nota.FieldByName(QStringLiteral("numero_documento")).AsInteger());
    lista.FieldByName(QStringLiteral("serie")).SetAsInteger(nota.FieldByName(QStringLiteral("serie")).AsInteger());
    lista.FieldByName(QStringLiteral("chave_acesso")).SetAsString(nota.FieldByName(QStringLiteral("chave_acesso")).AsString());
    lista.Post();
}

} // namespace

TextoFalhaComunicacao FormataFalhaComunicacao(const QString &texto)
{
    if (texto.size() > 99)
        return {texto, 8, false, false};
    return {QStringLiteral("\r\n\r\n") + texto, 12, true, true};
}

QString AvisoCertificadoVencido(const QString &resposta)
{
    const qsizetype p = resposta.toUpper().indexOf(QLatin1String("CERTIFICADO VENCIDO EM"));
    if (p < 0)
        return {};
    return QStringLiteral("Atenção! ") + resposta.mid(p, 43);
}

void gravarTX2NFe(const TNFe &nota)
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        return;
    try {
        // A failed statement would abort the whole transaction of a caller
        // that has one open: the savepoint keeps the caller's work.
        ScopedSavepoint protecao(*base, QStringLiteral("gravar_tx2_nfe"));
        Query q(*base);
        q.SQL->SetText(QString::fromLatin1(SqlGravaTX2));
        q.ParamByName(QStringLiteral("tx2")).SetAsString(TextoTX2(nota.NFe));
        q.ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota.id_nota);
        q.ExecSQL();
        protecao.Release();
    } catch (const std::exception &) {
        // The copy is a convenience for support; the note goes out without it.
    }
}

void atualizarNumeracaoNFe(DataSet &selecao, DataSet *documentos)
{
    const Variant id = selecao.FieldByName(QStringLiteral("id_nota_fiscal")).Value();
    Query nota(QStringLiteral("Data_Base"));
    nota.SQL->SetText(QString::fromLatin1(SqlNumeracaoNota));
    nota.ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(id);
    nota.Open();
    if (!nota.IsEmpty()) {
        if (documentos && documentos->Locate(QStringLiteral("id_nota_fiscal"), id))
            EscreveNumeracao(*documentos, nota);
        EscreveNumeracao(selecao, nota);
    }
    Application::ProcessMessages();
}
