/*
 * Checks a manual transfer between two accounts and writes it in one transaction. Both the check
 * alone and the transfer itself go through verifica, which reads the two accounts and tests the
 * historic. ExecutaTransferencia then works with what verifica read, so the account keys and
 * indices it uses come from the account table and not from the caller. A refusal leaves before the
 * transaction starts; a failure after that point rolls back the rate and the movements together.
 */
#include "banking/TransferenciaManual.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <utility>

namespace {

// The last argument names the input the refusal is about: "VALOR", "CONTA" or "HISTORICO".
[[noreturn]] void recusa(const char *mensagem, const char *campo)
{
    throw RecusaBanco(QString::fromUtf8(mensagem), MsgDlgType::Error, QString(), QString::fromLatin1(campo));
}

// Null, blank text and zero all count as a key that is not known, so leConta searches by number
// and company alone.
bool semChave(const Variant &v) { return v.isNull() || v.toString().trimmed().isEmpty() || v.toDouble() == 0; }

// The key and currency index of the account with that number in that company
// (and that key when known); both null when there is none or it cannot be read.
struct ContaLida {
    Variant Chave, Indice;
};
ContaLida leConta(const ContaTransferencia &conta, Database *base)
{
    // A database failure gives the same empty result as a missing account: IndiceConta then
    // returns null and verifica refuses with "Conta não encontrada".
    try {
        Query q(QStringLiteral("Data_Base"));
        // The transfer passes its own connection, so the accounts are read where the movements
        // will be written; IndiceConta passes none and stays on Data_Base.
        if (base)
            q.SetDatabase(base);
        // A null :chave switches the key filter off, and the CAST gives that null a type. Only the
        // first row is used, so when the key is unknown and the number repeats within the company,
        // the lowest key wins.
        q.SQL.SetText(QStringLiteral(R"(SELECT SEQUENCIAL_CONTA_CORRENTE, CODIGO_INDICE
  FROM KAVRO_FIN.CONTA_CORRENTE
 WHERE NUMERO_CONTA = :numero AND CODIGO_EMPRESA = :empresa
   AND (CAST(:chave AS numeric) IS NULL OR SEQUENCIAL_CONTA_CORRENTE = :chave)
 ORDER BY SEQUENCIAL_CONTA_CORRENTE)"));
        q.ParamByName(QStringLiteral("numero")).SetAsString(conta.Numero.trimmed());
        q.ParamByName(QStringLiteral("empresa")).SetValue(conta.Empresa);
        q.ParamByName(QStringLiteral("chave")).SetValue(semChave(conta.Sequencial) ? Variant() : conta.Sequencial);
        q.Open();
        if (q.IsEmpty())
            return {};
        return {q.Fields(0).Value(), q.Fields(1).Value()};
    } catch (const Exception &) {
        return {};
    }
}

// The transfer's checks, in order; the accounts read and the historic's code
// when it passes.
struct TransferenciaVerificada {
    ContaLida lista, outra;
    qlonglong historico = 0;
};
TransferenciaVerificada verifica(Database &base, const DadosTransferencia &T)
{
    if (T.Valor <= Currency())
        recusa("Informe um valor maior que zero para a transferência!", "VALOR");
    TransferenciaVerificada v{leConta(T.ContaLista, &base), leConta(T.OutraConta, &base)};
    if (v.lista.Chave.isNull() || v.outra.Chave.isNull())
        recusa("Conta não encontrada! Por favor, verifique!", "CONTA");
    // The keys read are compared, not the numbers: the same account number in two companies is two
    // accounts and passes.
    if (v.lista.Chave.toString() == v.outra.Chave.toString())
        recusa("A conta de destino deve ser outra que a de origem!", "CONTA");
    Query historico(base);
    historico.SQL.SetText(QStringLiteral("SELECT 1 FROM KAVRO_FIN.HISTORICO_BANCARIO "
                                         "WHERE CODIGO_HISTORICO_BANCARIO = :codigo AND TRANSFERENCIA = 1"));
    // A code that is not a whole number, an empty one included, is bound as null. A comparison
    // with null matches no row, so it gets the same refusal as an unknown or non-transfer
    // historic.
    bool numero = false;
    v.historico = T.Historico.toString().trimmed().toLongLong(&numero);
    historico.ParamByName(QStringLiteral("codigo")).SetValue(numero ? Variant(v.historico) : Variant());
    historico.Open();
    if (historico.IsEmpty())
        recusa("Informe um histórico de transferência!", "HISTORICO");
    return v;
}

} // namespace

void VerificaTransferencia(Database &base, const DadosTransferencia &T) { verifica(base, T); }

Variant IndiceConta(const ContaTransferencia &conta) { return leConta(conta, nullptr).Indice; }

double CotacaoEnviada(double cotacao) { return cotacao <= 0 ? 1.0 : cotacao; }

void ExecutaTransferencia(Database &base, const DadosTransferencia &T)
{
    const TransferenciaVerificada v = verifica(base, T);
    const ContaLida &lista = v.lista;
    const ContaLida &outra = v.outra;
    const Variant chaveLista = lista.Chave;
    const Variant chaveOutra = outra.Chave;
    const qlonglong codigo = v.historico;

    // The keys are the ones read by verifica, filled in even when the caller left Sequencial
    // empty.
    ContaTransferencia origem{T.ContaLista.Numero, chaveLista, T.ContaLista.Empresa};
    ContaTransferencia destino{T.OutraConta.Numero, chaveOutra, T.OutraConta.Empresa};
    // The indices below must follow this same swap. With list account A and other account B,
    // Receber makes B the origin with B's index and A the destination with A's index.
    if (T.Receber)
        std::swap(origem, destino);
    const Variant indiceOrigem = T.Receber ? outra.Indice : lista.Indice;
    const Variant indiceDestino = T.Receber ? lista.Indice : outra.Indice;
    const double cotacao = CotacaoEnviada(T.Cotacao);

    base.StartTransaction();
    try {
        // The day's rate is touched only when both indices are known and differ; a transfer within
        // one currency leaves MOVIMENTO_INDICE alone.
        if (!indiceOrigem.isNull() && !indiceDestino.isNull() && indiceOrigem.toString() != indiceDestino.toString()) {
            Query indice(base);
            indice.SQL.SetText(QStringLiteral("UPDATE KAVRO_FIN.MOVIMENTO_INDICE SET VALOR = :cotacao "
                                              "WHERE CODIGO_INDICE = :indice_destino AND DATA = CAST(:data AS date)"));
            indice.ParamByName(QStringLiteral("cotacao")).SetAsFloat(cotacao);
            indice.ParamByName(QStringLiteral("indice_destino")).SetValue(indiceDestino);
            indice.ParamByName(QStringLiteral("data")).SetAsDateTime(T.Data);
            indice.ExecSQL();
        }
        Query proc(base);
        proc.SQL.SetText(QStringLiteral(R"(SELECT KAVRO_FIN.PKG_MOVIMENTO_BANCARIO__INCLUI_TRANSFERENCIA_MANUAL(
    CAST(:data AS date), :numero_conta_origem, :numero_conta_destino, :codigo_historico_bancario, :valor,
    :complemento, :documento, :empresa_origem, :empresa_destino, :cotacao, :seq_conta_corrente_origem,
    :seq_conta_corrente_destino))"));
        proc.ParamByName(QStringLiteral("data")).SetAsDateTime(T.Data);
        proc.ParamByName(QStringLiteral("numero_conta_origem")).SetAsString(origem.Numero.trimmed());
        proc.ParamByName(QStringLiteral("numero_conta_destino")).SetAsString(destino.Numero.trimmed());
        proc.ParamByName(QStringLiteral("codigo_historico_bancario")).SetValue(Variant(codigo));
        proc.ParamByName(QStringLiteral("valor")).SetAsCurrency(T.Valor);
        proc.ParamByName(QStringLiteral("complemento")).SetAsString(T.Complemento);
        proc.ParamByName(QStringLiteral("documento")).SetAsString(T.Documento);
        proc.ParamByName(QStringLiteral("empresa_origem")).SetValue(origem.Empresa);
        proc.ParamByName(QStringLiteral("empresa_destino")).SetValue(destino.Empresa);
        proc.ParamByName(QStringLiteral("cotacao")).SetAsFloat(cotacao);
        proc.ParamByName(QStringLiteral("seq_conta_corrente_origem")).SetValue(origem.Sequencial);
        proc.ParamByName(QStringLiteral("seq_conta_corrente_destino")).SetValue(destino.Sequencial);
        // The procedure is called through a SELECT, so it is opened like a query instead of run
        // with ExecSQL.
        proc.Open();
        base.Commit();
    } catch (...) {
        // The failure may come from Commit itself, when the transaction can already be over; the
        // test avoids a second error that would hide the one being rethrown.
        if (base.InTransaction())
            base.Rollback();
        throw;
    }
}
