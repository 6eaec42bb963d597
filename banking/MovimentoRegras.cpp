/*
 * Carries the rules of a bank movement from its insertion to its post or deletion.
 * LinhaDoMovimento and LePermissaoMovimento reduce datasets to flags, from which BotoesMovimento
 * and ControlesDetalhe decide what the user may change. PadroesNovoMovimento fills a new row,
 * AplicaHistorico copies the values a historic brings, and AntesGravarMovimento checks the result
 * against the database again before the post. Refusals leave as RecusaBanco through recusa, mostly
 * with the column to focus. The caller owns the datasets and does the posting.
 */
#include "banking/MovimentoRegras.h"

#include "foundation/TextoSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"

#include <initializer_list>
#include <utility>

// A null flag comes out as 0, so a right has to be granted explicitly.
const char *const MovimentoSQL::Permissao = R"(SELECT COALESCE(F.ALTERAR_MOVIMENTO_BANCARIO, 0) AS ALTERAR_MOVIMENTO_BANCARIO,
       COALESCE(F.PERMITE_ALTERAR_CONTA_BANCARIO, 0) AS PERMITE_ALTERAR_CONTA_BANCARIO
  FROM KAVRO_RH.FUNCIONARIO F
 WHERE F.USERNAME LIKE :USUARIO)";

// The inner joins on historic and species drop a movement that lacks either, which is why
// AntesGravarMovimento insists on both. A movement with SITUACAO 'C' and no date of its own shows
// the latest date found in CONCILIACAO. :especie = 1 includes the 'DEV' movements, another value
// hides them; :CHAVE = 0 lists the whole day, another value just that movement.
const char *const MovimentoSQL::Movimentos = R"(SELECT M.*,
       CASE WHEN M.DATA_CONCILIACAO IS NULL AND M.SITUACAO = 'C'
            THEN (SELECT MAX(C.DATA) FROM KAVRO_FIN.CONCILIACAO C
                   WHERE C.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO)
            ELSE M.DATA_CONCILIACAO END AS DATA_CONCILIADA,
       CASE E.TIPO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' END AS TIPO,
       H.DESCRICAO AS DESCRICAO_HISTORICO,
       EMP.DESCRICAO AS DESCRICAO_EMPENHO,
       OC.DESCRICAO AS DESCRICAO_OBJETO_CUSTO,
       CC.NOME AS NOME_CONTA, CC.NUMERO_CONTA, CC.CODIGO_INDICE,
       A.CODIGO_AGENCIA, A.NOME AS NOME_AGENCIA,
       B.CODIGO_BANCO, B.NOME AS NOME_BANCO
  FROM KAVRO_FIN.MOVIMENTO_BANCARIO M
  JOIN KAVRO_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO
  JOIN KAVRO_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = M.CODIGO_ESPECIE_MOVIMENTO
  LEFT JOIN KAVRO_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = M.CODIGO_EMPENHO
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO
 WHERE M.SEQUENCIAL_CONTA_CORRENTE = :seq_conta
   AND M.DATA = CAST(:data AS date)
   AND (CAST(:especie AS integer) = 1 OR M.CODIGO_ESPECIE_MOVIMENTO <> 'DEV')
   AND (CAST(:CHAVE AS numeric) = 0 OR M.SEQUENCIAL_MOVIMENTO_BANCARIO = :CHAVE)
 ORDER BY M.DATA_CRIACAO)";

namespace {

using Binds = std::initializer_list<std::pair<const char *, Variant>>;

// Null stands both for no row and for a null in the first column. The checks below rely on this:
// "SELECT 1 ..." gives null exactly when nothing matches, and a COALESCE around the column leaves
// null to mean that the row is missing.
Variant valor(const char *sql, Binds binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, v] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

Field &campo(DataSet &D, const char *nome) { return D.FieldByName(QString::fromLatin1(nome)); }

bool vazio(const Field &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

// The emptiness test comes first, so null and blank count as false without being converted to a
// number. 2 is false as well.
bool um(const Field &f) { return !vazio(f) && f.AsInteger() == 1; }

// As it never returns, code after a failed check may rely on the condition without an else or a
// return.
[[noreturn]] void recusa(const QString &mensagem, MsgDlgType tipo, const char *col = nullptr)
{
    throw RecusaBanco(mensagem, tipo, QString(), col ? QString::fromLatin1(col) : QString());
}

} // namespace

PermissaoMovimento LePermissaoMovimento(DataSet &Q)
{
    // A closed or empty query gives a default result instead of reading fields that have no row
    // behind them.
    if (!Q.Active() || Q.IsEmpty())
        return {};
    return {um(campo(Q, "ALTERAR_MOVIMENTO_BANCARIO")), um(campo(Q, "PERMITE_ALTERAR_CONTA_BANCARIO"))};
}

LinhaMovimento LinhaDoMovimento(DataSet &M)
{
    // The values are positional, so their order has to follow the members of LinhaMovimento.
    return {campo(M, "ORIGEM").AsString().trimmed(), um(campo(M, "TRANSFERENCIA")),
            !vazio(campo(M, "ID_MOVIMENTO_CONTRAPARTIDA")), !campo(M, "DATA_VENCIMENTO").IsNull()};
}

BotoesLinha BotoesMovimento(const LinhaMovimento &L, const PermissaoMovimento &P)
{
    // A transfer of origin 'B' falls to the last branch and depends on AlterarConta, as do the
    // remaining origins. The second value is true just for a row of origin 'B' that is neither a
    // transfer nor tied to a counterpart.
    BotoesLinha b;
    if (L.Origem == u"B" && !L.Transferencia)
        b = {true, !L.Contrapartida};
    else if (L.Origem == u"O")
        b = {true, false};
    else
        b = {P.AlterarConta, false};
    // This can turn Altera on but not off. A row of origin 'P' with a due date, for a user who has
    // AlterarMovimento but not AlterarConta, gets {false, false} above and Altera true here.
    if (L.Origem == u"P" && L.DataVencimento && P.AlterarMovimento)
        b.Altera = true;
    return b;
}

// Besides opening the payee field, this is the test for a cheque in AntesGravarMovimento.
// Accepting another species here would also subject it to the cheque number checks.
bool NominalPermitido(const QString &especie) { return especie.trimmed().toUpper() == u"CHE"; }

ControlesMovimento ControlesDetalhe(bool novo, const LinhaMovimento &L, const QString &especie,
                                    const PermissaoMovimento &P)
{
    ControlesMovimento c;
    // A new row ignores L and P: the rights restrict changes to existing movements, not the entry
    // of new ones.
    if (novo) {
        c.Historico = c.Especie = c.Documento = c.Empenho = c.ObjetoCusto = c.Complemento = c.Valor = true;
        c.Nominal = NominalPermitido(especie);
        return c;
    }
    // These two follow the account right whatever the origin, so they are set before the branches
    // that return or skip.
    c.Empenho = c.ObjetoCusto = P.AlterarConta;
    // Rows of origin 'P' leave here, so document, complement, value and payee are not opened for
    // them. The due date opens only when the row already has one and the user may alter movements.
    if (L.Origem == u"P") {
        c.DataVencimento = P.AlterarMovimento && L.DataVencimento;
        return c;
    }
    if (!L.Transferencia) {
        c.Documento = c.Complemento = c.Valor = true;
        c.Nominal = NominalPermitido(especie);
    }
    return c;
}

HistoricoMovimento LeHistoricoMovimento(const Variant &codigo)
{
    HistoricoMovimento h;
    Query q(QStringLiteral("Data_Base"));
    // Historics meant for transfers are filtered out, so for them the result is the same as for an
    // unknown code. A caller that has to accept transfers cannot use Existe as proof that the
    // historic is registered.
    q.SQL.SetText(QStringLiteral(R"(SELECT DESCRICAO, CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO,
       PERMITE_ALTERAR_ESPECIE, PERMITE_ALTERAR_EMPENHO, PERMITE_ALTERAR_OBJETO_CUSTO, OBJETO_CUSTO_OBRIGATORIO
  FROM KAVRO_FIN.HISTORICO_BANCARIO
 WHERE CODIGO_HISTORICO_BANCARIO = :codigo AND COALESCE(TRANSFERENCIA, 0) = 0)"));
    bool numero = false;
    // The code is compared as a number: " 12 " finds historic 12, while "12a" is bound as null and
    // comes back as not found.
    const qlonglong chave = codigo.toString().trimmed().toLongLong(&numero);
    q.ParamByName(QStringLiteral("codigo")).SetValue(numero ? Variant(chave) : Variant());
    q.Open();
    if (!numero || q.IsEmpty())
        return h;
    auto f = [&q](const char *nome) -> Field & { return q.FieldByName(QString::fromLatin1(nome)); };
    // A null permission allows the change, whereas a null OBJETO_CUSTO_OBRIGATORIO below, read
    // through um, demands nothing.
    auto permite = [&](const char *nome) { return f(nome).IsNull() || f(nome).AsInteger() != 0; };
    h.Existe = true;
    h.Descricao = f("DESCRICAO").AsString();
    h.Especie = f("CODIGO_ESPECIE_MOVIMENTO").Value();
    h.Empenho = f("CODIGO_EMPENHO").Value();
    h.ObjetoCusto = f("CODIGO_OBJETO_CUSTO").Value();
    h.AlteraEspecie = permite("PERMITE_ALTERAR_ESPECIE");
    h.AlteraEmpenho = permite("PERMITE_ALTERAR_EMPENHO");
    h.AlteraObjetoCusto = permite("PERMITE_ALTERAR_OBJETO_CUSTO");
    h.ObjetoCustoObrigatorio = um(f("OBJETO_CUSTO_OBRIGATORIO"));
    return h;
}

// codigoAplicado is the caller's memory of the last code copied into the row. Calling again with
// the same code refreshes the description but keeps the species, empenho and cost object the user
// may have changed since. The caller has to set it to the row's own code when it moves to another
// row, or the historic's values would overwrite saved ones.
HistoricoMovimento AplicaHistorico(DataSet &M, QString &codigoAplicado)
{
    const QString codigo = campo(M, "CODIGO_HISTORICO").AsString().trimmed();
    const HistoricoMovimento h = LeHistoricoMovimento(codigo);
    if (Field *d = M.FindField(QStringLiteral("DESCRICAO_HISTORICO")))
        d->SetAsString(h.Descricao);
    if (codigo != codigoAplicado) {
        // The code is remembered before the fields are written, so a nested call for the same code
        // during those writes would not copy them again.
        codigoAplicado = codigo;
        campo(M, "CODIGO_ESPECIE_MOVIMENTO").SetValue(h.Especie);
        campo(M, "CODIGO_EMPENHO").SetValue(h.Empenho);
        campo(M, "CODIGO_OBJETO_CUSTO").SetValue(h.ObjetoCusto);
        // The payee belongs to cheques; a name left from an earlier cheque historic must not stay
        // on another species.
        if (!NominalPermitido(h.Especie.toString()))
            campo(M, "NOMINAL").Clear();
    }
    return h;
}

void PadroesNovoMovimento(DataSet &M, const ContextoNovoMovimento &C)
{
    campo(M, "SEQUENCIAL_MOVIMENTO_BANCARIO")
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_MOVIMENTO_BANCARIO")));
    campo(M, "SEQUENCIAL_CONTA_CORRENTE").SetValue(C.Conta);
    campo(M, "CODIGO_EMPRESA").SetValue(C.Empresa);
    campo(M, "DATA").SetAsDateTime(C.Data);
    campo(M, "IMPRIME_RECIBO").SetAsInteger(0);
    // Origin 'B' with TRANSFERENCIA 0 is the combination that BotoesMovimento and the account
    // check in AntesGravarMovimento treat as a movement entered here.
    campo(M, "ORIGEM").SetAsString(QStringLiteral("B"));
    campo(M, "SITUACAO").SetAsString(QStringLiteral("L"));
    campo(M, "TRANSFERENCIA").SetAsInteger(0);
    if (Field *i = M.FindField(QStringLiteral("CODIGO_INDICE")))
        i->SetValue(C.Indice);
    const Variant estrangeira = RetornaConfiguracao(QStringLiteral("moeda_estrangeira1"));
    const Variant nacional = RetornaConfiguracao(QStringLiteral("moeda_nacional"));
    // The rate is looked up only when a foreign currency is configured and the account has an
    // index other than the national one. With moeda_nacional "1", an account of index 3 takes the
    // value for the movement's date, while one of index 1, or without an index, gets 1.
    const bool outraMoeda = !estrangeira.isNull() && !C.Indice.isNull() && nacional.toString() != C.Indice.toString();
    campo(M, "TC_VALOR").SetValue(outraMoeda ? valor("SELECT KAVRO_FIN.VALOR_INDICE(:indice, CAST(:data AS date))",
                                                     {{"indice", C.Indice}, {"data", Variant(C.Data)}})
                                             : Variant(1));
}

// The checks run in a fixed order and the first refusal ends them, so the user sees one message at
// a time. Historic, species and cheque number come first, then the empenho and the cost object,
// and with PlanoUnificado the ledger account last. The row can be changed on the way: the account
// may be applied to it and the cost object cleared.
void AntesGravarMovimento(DataSet &M, const ContextoMovimento &C)
{
    const HistoricoMovimento h = LeHistoricoMovimento(campo(M, "CODIGO_HISTORICO").Value());
    Field &objeto = campo(M, "CODIGO_OBJETO_CUSTO");
    const Field &empenho = campo(M, "CODIGO_EMPENHO");
    const QString codigoEmpenho = empenho.AsString().trimmed();
    // The list shows a movement by its historic and species: one saved
    // without them would vanish from it (and without a species it moves no
    // balance).
    const Field &historico = campo(M, "CODIGO_HISTORICO");
    // LeHistoricoMovimento leaves transfer historics out, so h cannot tell whether the code is
    // registered. This query takes them too, which lets transfers be saved.
    if (vazio(historico) || valor("SELECT 1 FROM KAVRO_FIN.HISTORICO_BANCARIO WHERE CODIGO_HISTORICO_BANCARIO = :h",
                                  {{"h", historico.Value()}})
                                .isNull())
        recusa(QStringLiteral("Informe um histórico bancário cadastrado!"), MsgDlgType::Warning, "CODIGO_HISTORICO");
    const Field &especie = campo(M, "CODIGO_ESPECIE_MOVIMENTO");
    if (vazio(especie) || valor("SELECT 1 FROM KAVRO_FIN.ESPECIE_MOVIMENTO WHERE CODIGO_ESPECIE_MOVIMENTO = :e",
                                {{"e", especie.AsString().trimmed()}})
                              .isNull())
        recusa(QStringLiteral("Informe uma espécie de movimento cadastrada!"), MsgDlgType::Warning,
               "CODIGO_ESPECIE_MOVIMENTO");
    // A cheque's number is digits alone, by the database's rule; one number
    // per cheque of the account, compared as a number ('0121' is cheque
    // 121), as the database's key compares it.
    const QString documento = campo(M, "DOCUMENTO").AsString().trimmed();
    // The CASE is turned round to suit valor: a valid number gives null and anything else gives 1,
    // so a non-null result means refusal. The document goes untrimmed, leaving the judgement of
    // blanks to the database function.
    if (NominalPermitido(especie.AsString())
        && !valor("SELECT CASE WHEN KAVRO_FIN.DOCUMENTO_CHEQUE_VALIDO(CAST(:documento AS varchar)) THEN NULL ELSE 1 END",
                  {{"documento", campo(M, "DOCUMENTO").AsString()}})
                .isNull())
        recusa(QStringLiteral("ATENÇÃO: O nº do cheque deve conter apenas algarismos !"), MsgDlgType::Error,
               "DOCUMENTO");
    // "-" and an empty document stand for a cheque without a number and may repeat. The row's own
    // key is excluded so that a saved cheque can be posted again; a null key becomes -1, because a
    // comparison with null would hide every duplicate.
    if (NominalPermitido(especie.AsString()) && !documento.isEmpty() && documento != u"-"
        && !valor(R"(SELECT 1 FROM KAVRO_FIN.MOVIMENTO_BANCARIO
 WHERE SEQUENCIAL_CONTA_CORRENTE = :conta
   AND CODIGO_ESPECIE_MOVIMENTO = 'CHE'
   AND DOCUMENTO <> '-'
   AND KAVRO_FIN.NUMERO_DOCUMENTO(DOCUMENTO) = KAVRO_FIN.NUMERO_DOCUMENTO(CAST(:documento AS varchar))
   AND SEQUENCIAL_MOVIMENTO_BANCARIO <> COALESCE(CAST(:movimento AS numeric), -1)
 LIMIT 1)",
                  {{"conta", campo(M, "SEQUENCIAL_CONTA_CORRENTE").Value()},
                   {"documento", documento},
                   {"movimento", campo(M, "SEQUENCIAL_MOVIMENTO_BANCARIO").Value()}})
               .isNull())
        recusa(QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"),
               MsgDlgType::Error, "DOCUMENTO");
    if (h.ObjetoCustoObrigatorio && vazio(objeto))
        recusa(QStringLiteral("É obrigatório informar um Objeto de Custo!"), MsgDlgType::Warning, "CODIGO_OBJETO_CUSTO");

    // COALESCE turns an unset flag into 1, so a null here means that no empenho has this code, or
    // that none was given. 0 is refused next; null is refused after that only with PlanoUnificado,
    // for a row of origin 'B' that is not a transfer.
    const Variant permite = valor("SELECT COALESCE(PERMITE_MOVIMENTO_BANCARIO, 1) FROM KAVRO_GER.EMPENHO "
                                  "WHERE CODIGO_EMPENHO = :empenho",
                                  {{"empenho", empenho.Value()}});
    if (!permite.isNull() && permite.toInt() == 0)
        recusa(C.PlanoUnificado
                   ? QStringLiteral("Esta conta contábil não está permitida para lançamentos no movimento bancário! "
                                    "Verifique no cadastro de Plano de Contas, na aba \"Financeiro\".")
                   : QStringLiteral("Este empenho não está permitido para lançamentos no movimento bancário! "
                                    "Verifique no cadastro de Empenho."),
               MsgDlgType::Error, "CODIGO_EMPENHO");
    if (permite.isNull() && C.PlanoUnificado && campo(M, "ORIGEM").AsString() == u"B" && !um(campo(M, "TRANSFERENCIA")))
        recusa(QStringLiteral("ATENÇÃO: É necessário informar a conta contábil !"), MsgDlgType::Error,
               "CODIGO_EMPENHO");

    // The returned description is not needed here; ObjetoCustoMovimento is called for its
    // refusals. Without PlanoUnificado there is no ledger account to check, so the work ends
    // there.
    if (!C.PlanoUnificado) {
        ObjetoCustoMovimento(objeto.Value(), empenho.Value(), nullptr, true);
        return;
    }
    // The account is read on its own first, so the cost object is checked as the user left it,
    // before the account is applied to the row below.
    const ContaContabil antes = LeContaContabil(codigoEmpenho, C.Empresa);
    ObjetoCustoMovimento(objeto.Value(), empenho.Value(), &antes, true);

    // A caller's VerificaContaContabil takes the place of VerificaContaMovimento, so just one of
    // them runs per post.
    const ContaContabil conta = C.VerificaContaContabil ? C.VerificaContaContabil(codigoEmpenho)
                                                        : VerificaContaMovimento(M, codigoEmpenho, C.Empresa);
    // The threshold is lower than in ObjetoCustoMovimento, which acts above 1. With
    // PossuiObjetoCusto 1 a wrong object passes there and is caught here; with 0 neither test
    // applies.
    if (conta.PossuiObjetoCusto >= 1 && !ObjetoCustoDaConta(conta.Codigo, objeto.Value()))
        recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
               MsgDlgType::Error, "CODIGO_OBJETO_CUSTO");
    // Clearing comes after the test above, so an object the account does not permit is reported
    // rather than silently removed.
    if (conta.PossuiCentroCusto == 0 && !vazio(objeto))
        objeto.Clear();
    // An empty code passes, since the cases where an account is compulsory were refused earlier.
    if (!codigoEmpenho.isEmpty() && !ContaContabilVisivel(codigoEmpenho, C.Empresa))
        recusa(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                              "É necessário configurá-la no cadastro de Plano de Contas! "),
               MsgDlgType::Error, "CODIGO_EMPENHO");
}

QString EmpenhoMovimento(const Variant &empenho)
{
    if (empenho.isNull() || empenho.toString().trimmed().isEmpty())
        return QString();
    Query q(QStringLiteral("Data_Base"));
    // Unset flags count as active and as enabled for finance; only an explicit 0 is refused below.
    // An unknown code is not refused here: it gives an empty text.
    q.SQL.SetText(QStringLiteral("SELECT DESCRICAO, COALESCE(ATIVO, 1), COALESCE(TIPO_EMPENHO_FINANCEIRO, 1) "
                                 "FROM KAVRO_GER.EMPENHO WHERE CODIGO_EMPENHO = :empenho"));
    q.ParamByName(QStringLiteral("empenho")).SetAsString(empenho.toString().trimmed());
    q.Open();
    if (q.IsEmpty())
        return QString();
    if (q.Fields(1).AsInteger() == 0)
        recusa(QStringLiteral("Empenho Desativado!!"), MsgDlgType::Warning, "CODIGO_EMPENHO");
    if (q.Fields(2).AsInteger() == 0)
        recusa(QStringLiteral("Empenho não ativado para Financeiro!!"), MsgDlgType::Warning, "CODIGO_EMPENHO");
    return q.Fields(0).AsString();
}

// Returns the description of the cost object after checking that it may go with the empenho.
// Without an object there is nothing to check, and without an empenho the description is returned
// as found, empty for an unknown code. Gravando changes the wording of one message, not the
// outcome.
QString ObjetoCustoMovimento(const Variant &objeto, const Variant &empenho, const ContaContabil *Conta, bool Gravando)
{
    const auto vazia = [](const Variant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    if (vazia(objeto))
        return QString();
    const Variant descricao = valor("SELECT DESCRICAO FROM KAVRO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :objeto",
                                    {{"objeto", objeto}});
    if (vazia(empenho))
        return descricao.toString();
    // A given account replaces the EMPENHO_CONTA check entirely, including its test of ATIVO.
    if (Conta) {
        // Only an account with several cost objects holds the user to its table.
        if (Conta->PossuiObjetoCusto > 1 && !ObjetoCustoDaConta(Conta->Codigo, objeto))
            recusa(Gravando ? QStringLiteral("Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !")
                            : QStringLiteral("Objeto de Custo não cadastrado ou não pertence ao empenho informado !"),
                   MsgDlgType::Warning, "CODIGO_OBJETO_CUSTO");
        return descricao.toString();
    }
    // The join makes null cover both an unregistered object and one not linked to the empenho,
    // hence the double wording of the message. An unset ATIVO counts as 1.
    const Variant ativo = valor(R"(SELECT COALESCE(O.ATIVO, 1)
  FROM KAVRO_GER.OBJETO_CUSTO O
  JOIN KAVRO_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
 WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND EC.CODIGO_EMPENHO = :empenho)",
                                {{"objeto", objeto}, {"empenho", empenho}});
    if (ativo.isNull())
        recusa(QStringLiteral("Objeto de Custo não cadastrado ou não pertence ao empenho informado !"),
               MsgDlgType::Warning, "CODIGO_OBJETO_CUSTO");
    if (ativo.toInt() != 1)
        recusa(QStringLiteral("Objeto de Custo não esta Ativo !"), MsgDlgType::Warning, "CODIGO_OBJETO_CUSTO");
    return descricao.toString();
}

ContaContabil VerificaContaMovimento(DataSet &M, const QString &Empenho, const Variant &Empresa, bool *ObjetoAberto)
{
    // The account is read before the row enters edit state, so a failed read leaves a browsed row
    // as it was.
    const ContaContabil conta = LeContaContabil(Empenho, Empresa);
    // AplicaContaContabil needs a row that can be written. A row already in insert or edit state
    // keeps that state.
    if (M.State() == DataSetState::Browse)
        M.Edit();
    const bool aberto = AplicaContaContabil(M, conta);
    if (ObjetoAberto)
        *ObjetoAberto = aberto;
    return conta;
}

// Finds the ledger account that EMPENHO_CONTA links to an empenho and cost object. Existe tells
// that the link was found, not the account: a link whose account is missing or belongs to an
// unrelated company gives Existe true, a null Codigo and the text 'Conta Contábil não cadastrada'.
ContaContabil ContaDoEmpenhoObjeto(const Variant &Empenho, const Variant &Objeto, const Variant &Empresa)
{
    ContaContabil c;
    if (Empenho.isNull() || Empenho.toString().trimmed().isEmpty())
        return c;
    Query q(QStringLiteral("Data_Base"));
    // Without a cost object the link stored under object 0 is used. A link without a company
    // serves any company, and the account may belong to :empresa or to a company that has it as a
    // branch. NULLS LAST prefers a link with an account, so LIMIT 1 falls back to an empty one
    // only when there is no other.
    q.SQL.SetText(QStringLiteral(R"(SELECT C.CODIGO_CONTA_CONTABIL, C.CONTA,
       COALESCE(C.DESCRICAO, 'Conta Contábil não cadastrada') AS DESCRICAO
  FROM KAVRO_GER.EMPENHO_CONTA EC
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL C
         ON C.CODIGO_CONTA_CONTABIL = EC.CODIGO_CONTA_CONTABIL
        AND (C.CODIGO_EMPRESA = :empresa
             OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F
                                      WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))
 WHERE EC.CODIGO_EMPENHO = :empenho
   AND EC.CODIGO_OBJETO_CUSTO = COALESCE(CAST(:objeto AS numeric), 0)
   AND COALESCE(EC.CODIGO_EMPRESA, :empresa) = :empresa
 ORDER BY C.CODIGO_CONTA_CONTABIL NULLS LAST
 LIMIT 1)"));
    q.ParamByName(QStringLiteral("empenho")).SetAsString(Empenho.toString().trimmed());
    // Blank text becomes null, because CAST would fail on an empty string before COALESCE could
    // supply the 0.
    const bool semObjeto = Objeto.isNull() || Objeto.toString().trimmed().isEmpty();
    q.ParamByName(QStringLiteral("objeto")).SetValue(semObjeto ? Variant() : Objeto);
    q.ParamByName(QStringLiteral("empresa")).SetValue(Empresa);
    q.Open();
    if (q.IsEmpty())
        return c;
    c.Existe = true;
    c.Codigo = q.Fields(0).Value();
    c.Conta = q.Fields(1).AsString();
    c.Descricao = q.Fields(2).AsString();
    return c;
}

// Transfer historics are left out with the same condition as in LeHistoricoMovimento, so a
// historic picked here is also found there. The two conditions have to change together.
const char *const MovimentoSQL::PesquisaHistorico = R"(SELECT H.DESCRICAO AS "Descrição",
       H.CODIGO_HISTORICO_BANCARIO AS "Código",
       H.CODIGO_ESPECIE_MOVIMENTO AS "Movimento"
  FROM KAVRO_FIN.HISTORICO_BANCARIO H
 WHERE COALESCE(H.TRANSFERENCIA, 0) = 0
   AND H.DESCRICAO LIKE :WordSearch)";

const char *const MovimentoSQL::PesquisaEspecie = R"(SELECT CODIGO_ESPECIE_MOVIMENTO AS "ESPÉCIE",
       TIPO AS "TIPO"
  FROM KAVRO_FIN.ESPECIE_MOVIMENTO)";

QString MovimentoSQL::PesquisaEmpenho(bool planoUnificado, const Variant &empresa)
{
    // The two flag conditions mirror the refusals of EmpenhoMovimento, so the search does not
    // offer an empenho that would be turned down once chosen.
    QString sql = QStringLiteral(R"(SELECT E.CODIGO_EMPENHO AS "Código",
       E.DESCRICAO AS "Descrição"
  FROM KAVRO_GER.EMPENHO E
 WHERE COALESCE(E.ATIVO, 1) = 1 AND COALESCE(E.TIPO_EMPENHO_FINANCEIRO, 1) = 1
   AND E.DESCRICAO LIKE :WordSearch)");
    // The added condition names E.CODIGO_EMPENHO, so the alias E in the statement above must be
    // kept.
    if (planoUnificado)
        sql += QStringLiteral("\n   AND ") + CondicaoContaContabilVisivel(QStringLiteral("E.CODIGO_EMPENHO"), empresa);
    return sql;
}

QString MovimentoSQL::PesquisaObjetoCusto(const Variant &empenho, const ContaContabil *Conta)
{
    QString sql = QStringLiteral(R"(SELECT O.CODIGO_OBJETO_CUSTO AS "Código",
       O.DESCRICAO AS "Descrição"
  FROM KAVRO_GER.OBJETO_CUSTO O
 WHERE COALESCE(O.ATIVO, 1) = 1
   AND O.DESCRICAO LIKE :WordSearch)");
    bool numero = false;
    if (Conta) {
        const qlonglong codigo = Conta->Codigo.toString().toLongLong(&numero);
        // This is the threshold of ObjetoCustoMovimento: with PossuiObjetoCusto 3 the list is cut
        // to the account's own objects, with 0 or 1 it shows all active ones. When an account is
        // given, the empenho does not narrow the list.
        if (Conta->PossuiObjetoCusto > 1 && numero)
            sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE "
                                  "X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND X.CODIGO_CONTA_CONTABIL = %1)")
                       .arg(codigo);
    } else if (!empenho.isNull() && !empenho.toString().trimmed().isEmpty()) {
        // The empenho code is text, so it is inserted as a quoted literal, unlike the numeric
        // account key above.
        sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM KAVRO_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = "
                              "O.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPENHO = %1)")
                   .arg(LiteralTexto(empenho.toString().trimmed()));
    }
    return sql;
}

void AntesExcluirMovimento(DataSet &M)
{
    // The check looks at this row's own counterpart key and names no column, as there is no input
    // to correct. It must run before the delete, which the exception then prevents.
    if (!vazio(campo(M, "ID_MOVIMENTO_CONTRAPARTIDA")))
        recusa(QStringLiteral("Movimentos de contra-partida não podem ser excluídos!"), MsgDlgType::Error);
}
