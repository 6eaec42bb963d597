/*
 * Builds the lines of a TX2 text from database rows. Groups walk a dataset and write each row's
 * fields between two keywords, with a callback to nest further groups; the e-mail lines come from
 * one query whose result goes to LinhasEmailTX2, which touches no database. Lines are appended to
 * the caller's list, so the order of calls is the order of the text, and TextoTX2 joins them at
 * the end.
 */
#include "fiscaldocs/gateway/TX2.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace {

// The note's number and its recipient's and carrier's "FA" addresses.
const char *const SqlEmailsNota = R"(SELECT nf.numero_documento,
       (SELECT string_agg(e.email, ',' ORDER BY e.id_entidade_email)
          FROM kavro_ven.entidade_email e
         WHERE e.id_entidade = nf.id_entidade_dest
           AND e.tipo_mail = 'FA'
           AND trim(e.email) <> '') AS emails_destinatario,
       (SELECT string_agg(e.email, ',' ORDER BY e.id_entidade_email)
          FROM kavro_ven.entidade_email e
         WHERE e.id_entidade IN (SELECT t.id_entidade
                                   FROM kavro_ven.transportadora t
                                  WHERE t.sequencial_transportadora = nf.sequencial_transportadora)
           AND e.tipo_mail = 'FA'
           AND trim(e.email) <> '') AS emails_transportadora
  FROM kavro_nfe.nota_fiscal nf
 WHERE nf.id_nota_fiscal = :id_nota)";

void AdicionaEmailTX2(EmailTX2 tipo, TNFe &nota)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(QString::fromUtf8(SqlEmailsNota));
    q.ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota.id_nota);
    q.Open();
    // A note that is not found leaves `nota.NFe` as it was, with no error raised.
    if (q.IsEmpty())
        return;
    nota.NFe << LinhasEmailTX2(tipo, q.FieldByName(QStringLiteral("emails_destinatario")).AsString(),
                               q.FieldByName(QStringLiteral("emails_transportadora")).AsString(),
                               q.FieldByName(QStringLiteral("numero_documento")).AsString());
}

} // namespace

void adicionarCamposTX2(QStringList &linhas, const DataSet &dados)
{
    // Three columns write 0 and 1 only. A column added to a tag query has to go before the id;
    // placed last, it would be dropped and the id written instead.
    for (int i = 0; i + 1 < dados.FieldCount(); ++i) {
        const Field &campo = dados.Fields(i);
        if (campo.IsNull())
            continue;
        // Joining the value's lines matters to the format: a line break inside a value would start
        // a new TX2 line.
        linhas << dados.ServerColumnName(i) + u'=' + JuntaLinhas(campo.AsString());
    }
}

QStringList LinhasEmailTX2(EmailTX2 tipo, const QString &emailsDestinatario, const QString &emailsTransportadora,
                           const QString &numero)
{
    const auto lista = [tipo](const QString &emails) {
        QString l = emails;
        if (tipo == EmailTX2::NFSe)
            l.replace(u',', u';');
        return l;
    };
    // Trimmed only for this test; the lists are written as they came.
    const bool destinatario = !emailsDestinatario.trimmed().isEmpty();
    const bool transportadora = !emailsTransportadora.trimmed().isEmpty();
    QStringList linhas;
    // With only the carrier's list, it goes under "EmailDestinatario=", so "EmailCCo=" never
    // stands alone. Without addresses the return below leaves out the subject and text too.
    if (destinatario && transportadora)
        linhas << QStringLiteral("EmailDestinatario=") + lista(emailsDestinatario)
               << QStringLiteral("EmailCCo=") + lista(emailsTransportadora);
    else if (destinatario || transportadora)
        linhas << QStringLiteral("EmailDestinatario=") + lista(destinatario ? emailsDestinatario : emailsTransportadora);
    else
        return {};
    // "+" binds tighter than "<<", so the number ends the subject's line: 8402 gives "Assunto=NOTA
    // FISCAL ELETRÔNICA : 8402".
    if (tipo == EmailTX2::NFe)
        linhas << QStringLiteral("Assunto=NOTA FISCAL ELETRÔNICA : ") + numero
               << QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ")
               << QStringLiteral("AnexaPDF=1");
    else
        linhas << QStringLiteral("Assunto=NOTA FISCAL DE SERVICO ELETRONICA : ") + numero
               << QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica ");
    return linhas;
}

void adicionarEmailTX2NFe(TNFe &nota)
{
    AdicionaEmailTX2(EmailTX2::NFe, nota);
}

void adicionarEmailTX2NFSe(TNFe &nota)
{
    AdicionaEmailTX2(EmailTX2::NFSe, nota);
}

QString TextoTX2(const QStringList &linhas)
{
    // No CR LF follows the last line, and an empty list gives an empty text.
    return linhas.join(QStringLiteral("\r\n"));
}

GrupoTX2 GrupoIncluirSalvar(const QString &nome)
{
    // The prefixes are lower case whatever the name; upper-case keywords need a GrupoTX2 built by
    // the caller.
    return {QStringLiteral("incluir") + nome, QStringLiteral("salvar") + nome};
}

void adicionarGruposTX2(QStringList &linhas, DataSet &dados, const std::function<GrupoTX2(DataSet &)> &grupo,
                        const std::function<void(DataSet &)> &dentro)
{
    // Moves the dataset's own cursor and leaves it at the end. `dentro` receives the same dataset
    // and has to leave it on its row, or rows would be skipped or repeated.
    for (dados.First(); !dados.Eof(); dados.Next()) {
        // Chosen once per row and kept, so the closing keyword matches the opening one whatever
        // `dentro` does.
        const GrupoTX2 g = grupo(dados);
        linhas << g.abre;
        adicionarCamposTX2(linhas, dados);
        // Tested because calling an empty std::function throws. `dentro` is not given `linhas`; it
        // has to capture the list it appends to.
        if (dentro)
            dentro(dados);
        linhas << g.fecha;
    }
}

void adicionarGruposTX2(QStringList &linhas, DataSet &dados, const GrupoTX2 &grupo, const std::function<void(DataSet &)> &dentro)
{
    adicionarGruposTX2(linhas, dados, [&grupo](DataSet &) { return grupo; }, dentro);
}
