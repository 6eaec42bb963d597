#include "fiscaldocs/cte/SituacaoCTe.h"

#include "fiscaldocs/cte/SituacaoCTeSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <initializer_list>
#include <utility>

namespace {

using Binds = std::initializer_list<std::pair<const char *, Variant>>;

Database &Base()
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        throw Exception(QStringLiteral("Banco de dados não conectado."));
    return *base;
}

// Runs one statement on the open block; the rows it changed.
int Executa(Database &base, const char *sql, Binds binds = {})
{
    Query q(base);
    q.SQL->SetText(QString::fromUtf8(sql));
    for (const auto &[nome, valor] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
    q.ExecSQL();
    return q.RowsAffected();
}

// One committed block: `corpo` inside, a failure raised as the prefix and
// the database's message. With `replicacao` the block runs in replication
// mode, off again after the commit and after any failure.
template <typename Corpo>
void Passo(const QString &prefixo, bool replicacao, Corpo corpo, const QString &separador = QStringLiteral("\r\n"))
{
    Database &base = Base();
    try {
        try {
            OwnTransaction bloco(base);
            if (replicacao)
                Executa(base, SituacaoCTeSQL::LigaReplicacao);
            corpo(base);
            if (replicacao)
                Executa(base, SituacaoCTeSQL::DesligaReplicacao);
            bloco.Commit();
        } catch (...) {
            if (replicacao) {
                try {
                    Executa(base, SituacaoCTeSQL::DesligaReplicacao);
                } catch (const std::exception &) {
                    // The block's own failure is the one told.
                }
            }
            throw;
        }
    } catch (const std::exception &e) {
        throw Exception(prefixo + separador + TraduzMensagemErro(QString::fromUtf8(e.what())));
    }
}

void CancelarNoERP(int idCte, const char *tipo, const QString &prefixo)
{
    Passo(prefixo, false, [&](Database &b) {
        Executa(b, SituacaoCTeSQL::CancelarCTe, {{"id_cte", Variant(idCte)}, {"tipo", Variant(QString::fromLatin1(tipo))}});
    });
}

} // namespace

void setarSituacaoCTeDigitacao(int idCte)
{
    Passo(QStringLiteral("Problemas ao setar a CTe em digitação"), false,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::Digitacao, {{"id_cte", Variant(idCte)}}); });
}

void setarSituacaoCTeProcessamento(int idCte)
{
    Passo(QStringLiteral("Problemas ao setar a CTe em processamento"), false,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::Processamento, {{"id_cte", Variant(idCte)}}); });
}

void reservarCTeParaEnvio(int idCte)
{
    int linhas = 0;
    Passo(QStringLiteral("Problemas ao setar a CTe em processamento"), false,
          [&](Database &b) { linhas = Executa(b, SituacaoCTeSQL::ReservaParaEnvio, {{"id_cte", Variant(idCte)}}); });
    if (linhas == 0)
        throw Exception(QStringLiteral("Atenção! Somente é permitido enviar CTe fechado e em Digitação!\n"
                                       "Utilize o botão resolver caso tenha CTe em Processamento."));
}

void setarSituacaoCTeAutorizada(int idCte, const QString &dataAutorizacao, const QString &protocolo)
{
    Passo(QStringLiteral("Problemas ao setar a CTe para Autorizada"), false, [&](Database &b) {
        Executa(b, SituacaoCTeSQL::Autorizada,
                {{"id_cte", Variant(idCte)}, {"data_autorizacao", Variant(dataAutorizacao)}, {"protocolo", Variant(protocolo)}});
    });
}

void setarSituacaoCTeDenegado(int idCte)
{
    Passo(QStringLiteral("Problemas ao setar a situação do CTe para Denegado"), true,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::Denegada, {{"id_cte", Variant(idCte)}}); });
    CancelarNoERP(idCte, "G", QStringLiteral("Problemas ao cancelar o CTe Denegado no sistema"));
}

void gravarSituacaoCTeCancelado(int idCte, const QString &xmlCancelamento, const QString &dataCancelamento,
                                const QString &tipo)
{
    const QString prefixo = QStringLiteral("Problemas ao setar a CTe Cancelado");
    Passo(prefixo, true, [&](Database &b) {
        Executa(b, SituacaoCTeSQL::Cancelada,
                {{"id_cte", Variant(idCte)}, {"xml", Variant(xmlCancelamento)}, {"data_cancelamento", Variant(dataCancelamento)}});
    });
    if (tipo == QStringLiteral("R"))
        CancelarNoERP(idCte, "C", prefixo);
}

void gravarXmlCTe(int idCte, const QString &xml)
{
    Passo(QStringLiteral("Problemas ao setar o XML no CTe!"), false,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::ArquivoCTe, {{"id_cte", Variant(idCte)}, {"xml", Variant(xml)}}); });
}

void setarFormaEmissaoCTe(int idCte, int formaEmissao, const QString &justificativa)
{
    Passo(
        QStringLiteral("Problemas ao setar a forma de Emissão do CTe! "), false,
        [&](Database &b) {
            Executa(b, SituacaoCTeSQL::FormaEmissao,
                    {{"p_id_cte", Variant(idCte)}, {"p_forma_emissao", Variant(formaEmissao)},
                     {"p_justificativa", Variant(justificativa)}});
        },
        QString());
}

RetornoCancelamentoCTe LeRetornoCancelamentoCTe(const QString &retorno, const QString &delimitador)
{
    RetornoCancelamentoCTe r;
    const qsizetype primeiro = retorno.indexOf(delimitador);
    if (primeiro < 0) {
        r.mensagem = retorno;
        return r;
    }
    r.protocolo = retorno.left(primeiro);
    const QString resto = retorno.mid(primeiro + delimitador.size());
    const qsizetype segundo = resto.indexOf(delimitador);
    r.status = segundo < 0 ? resto : resto.left(segundo);
    r.mensagem = segundo < 0 ? QString() : resto.mid(segundo + delimitador.size());
    return r;
}

RetornoCancelamentoCTe validaRetornoCancelamentoCTe(const QString &retorno, const QString &delimitador, int idCte,
                                                    const QString &justificativa)
{
    const RetornoCancelamentoCTe r = LeRetornoCancelamentoCTe(retorno, delimitador);
    if (r.status != QStringLiteral("101") && r.status != QStringLiteral("135"))
        throw Exception(r.mensagem);
    Executa(Base(), SituacaoCTeSQL::DadosCancelamento,
            {{"id_cte", Variant(idCte)}, {"protocolo", Variant(r.protocolo)}, {"justificativa", Variant(justificativa)}});
    return r;
}
