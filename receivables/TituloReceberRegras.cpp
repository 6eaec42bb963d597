/*
 * Prepares a receivable title's row for insertion, checks it before a post and runs a few related
 * look-ups, working directly on the dataset's fields and on small queries. PadroesNovoTitulo seeds
 * the new row; ChecaTitulo later derives further columns from it and stops at the first refusal.
 * ChecaColunasCarregadas separately compares the loaded columns with the stored row, to catch
 * changes made by another user. A refusal is plain data until MostraRecusa displays it. The
 * posting context carries options and callbacks in, and also takes back the advance id found
 * during the checks.
 */
#include "receivables/TituloReceberRegras.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/ContaContabil.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "receivables/TituloReceberSQL.h"

#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace TituloReceberRegras {

namespace {

// A const DataSet still yields a writable Field here, so a const parameter in the functions below
// does not by itself prevent a write to the row.
Field &campo(const DataSet &T, const char *nome) { return T.FieldByName(QString::fromLatin1(nome)); }

// Leaves Simples false and Titulo empty, which leads MostraRecusa to the plain message dialog; a
// caller may set Titulo afterwards to get a titled box, as dataEmissao does.
Recusa recusa(const QString &mensagem, MsgDlgType tipo = MsgDlgType::Error)
{
    return Recusa{mensagem, tipo, false, {}};
}

// Simples is true, so MostraRecusa shows only the text and the message type plays no part.
Recusa simples(const QString &mensagem)
{
    return Recusa{mensagem, MsgDlgType::Information, true, {}};
}

// Text of blanks alone counts as empty, while a code whose text is "0" counts as filled.
bool preenchido(const Field &f) { return !f.IsNull() && !f.AsString().trimmed().isEmpty(); }

} // namespace

void MostraRecusa(const Recusa &R)
{
    // Simples is tested first, so a refusal that has both the flag and a title is shown without
    // the title.
    if (R.Simples)
        Dialogs::ShowMessage(R.Mensagem);
    else if (!R.Titulo.isEmpty())
        Dialogs::MessageBox(R.Mensagem, R.Titulo, R.Tipo, mbOK);
    else
        Dialogs::MessageDlg(R.Mensagem, R.Tipo, mbOK);
}

// --- A new row -----------------------------------------------------------------------------------

void PadroesNovoTitulo(DataSet &T, const ContextoNovo &C)
{
    // 1. The key is drawn now: a cancelled insert consumes it.
    const double chave = RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_TITULO_RECEBER"));
    campo(T, "CHAVE").SetAsFloat(chave);
    campo(T, "SEQUENCIAL_TITULO_RECEBER").SetAsFloat(chave);
    // 2.
    const Variant empresa = !C.EmpresaLista.isNull() && C.EmpresaLista.toDouble() != 0 ? C.EmpresaLista
                                                                                      : RetornaEmpresa();
    // Both company columns start equal: the list's company when it is neither null nor zero,
    // otherwise the one from RetornaEmpresa.
    campo(T, "CODIGO_EMPRESA").SetValue(empresa);
    campo(T, "CODIGO_EMPRESA_LOCAL").SetValue(empresa);
    // 4.
    campo(T, "ORIGEM").SetAsString(QStringLiteral("D"));
    // Agrees with the origin D set just above; ChecaTitulo derives MANUAL again from ORIGEM at the
    // post of an inserted row, so a change of origin in between is followed.
    campo(T, "MANUAL").SetAsInteger(1);
    campo(T, "SITUACAO_APROVACAO").SetAsString(QStringLiteral("P"));
    campo(T, "DESCRICAO_SITUACAO_APROVACAO").SetAsString(QStringLiteral("Pendente"));
    // 5.
    campo(T, "CODIGO_INDICE")
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("CODIGO_INDICE"),
                                    QStringLiteral("CODIGO_EMPRESA"), {}, empresa));
    // 6.
    campo(T, "DATA_EMISSAO").SetAsDateTime(C.Hoje.date());
    // 7.
    const auto especie = AbreSQL(TituloReceberSQL::EspecieMaisAlta, {});
    // When the query gives no row, both species columns stay as they were.
    if (!especie->IsEmpty()) {
        campo(T, "CODIGO_ESPECIE").SetValue(especie->Fields(0).Value());
        campo(T, "DESCRICAO_ESPECIE_TITULO").SetValue(especie->Fields(1).Value());
    }
    // 8.
    campo(T, "VALOR_FECHAMENTO_CAMBIO").SetAsInteger(0);
    const Variant cifra = ValorSQL(TituloReceberSQL::CifraMoedaNacional, {});
    // A null answer must not overwrite what the row already holds.
    if (!cifra.isNull())
        campo(T, "CIFRA_MOEDA_NACIONAL").SetValue(cifra);
    campo(T, "NUMERO_TITULO_BANCO").SetAsString(QStringLiteral("."));
}

// --- Before a post -------------------------------------------------------------------------------

bool habilitarDataEmissao(const DataSet &T)
{
    // All three conditions are needed: a row being inserted, an origin beginning with D, and a
    // positive number of days. The days are read last, so they are not asked for when the row
    // already fails one of the other tests. dataEmissao uses the same test to decide whether the
    // date is checked at all.
    return T.State() == DataSetState::Insert && campo(T, "ORIGEM").AsString().startsWith(QLatin1Char('D')) &&
           RetornaDiasEmissaoAvulso() > 0;
}

// Rounds to n decimals with exact halves going to the even neighbour: for n = 2, 0.125 scales to
// 12.5 and gives 0.12, while 0.375 scales to 37.5 and gives 0.38.
double ArredondaValor(int n, double x)
{
    const double escala = std::pow(10.0, n);
    const int antes = std::fegetround();
    // nearbyint follows the current floating-point rounding mode, so the mode is fixed for this
    // one call and then put back for the rest of the thread.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x * escala);
    std::fesetround(antes);
    return r / escala;
}

// Compares the check column alone with its old value. From 0 to 1 gives true, and so does any
// value where the old one was null; a check that is null now gives false.
bool SoSelecao(const DataSet &T)
{
    const Field &check = campo(T, "check");
    return !check.IsNull() && (check.OldValue().isNull() || check.AsInteger() != check.OldValue().toInt());
}

namespace {

// 6. The commitment's group is one of revenues or non-operating items.
std::optional<Recusa> grupoEmpenho(const DataSet &T, const ContextoGravacao &C)
{
    // A result above zero accepts the commitment. The unified chart changes only the wording of
    // the refusal, not the test.
    if (ValorSQL(TituloReceberSQL::EmpenhoDeReceita, {{"empenho", campo(T, "CODIGO_EMPENHO").Value()}}).toInt() > 0)
        return {};
    return recusa(C.PlanoContasUnificado
                      ? QStringLiteral("A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !")
                      : QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"));
}

bool objetoCustoObrigatorio(const DataSet &T)
{
    // Only the value 1 makes the cost object mandatory for the title's company. Both callers ask
    // this just for rows being inserted, so an edited title is not refused for lacking one.
    return ValorSQL(TituloReceberSQL::ObrigatorioObjetoCusto, {{"empresa", campo(T, "CODIGO_EMPRESA").Value()}})
               .toInt() == 1;
}

const QString ObjetoCustoObrigatorio = QStringLiteral("Objeto de Custo Obrigatório");

// 7. The ledger account of the unified chart, its cost object and its company.
std::optional<Recusa> contaContabil(DataSet &T, const ContextoGravacao &C)
{
    const bool inserindo = T.State() == DataSetState::Insert;
    // This is a reference to the live field, so the tests further down see a cost object that step
    // 7.1 has just filled in or cleared.
    Field &objeto = campo(T, "CODIGO_OBJETO_CUSTO");
    // Without the unified chart only the mandatory cost object is checked; the account look-up,
    // apportionment and visibility steps are skipped.
    if (!C.PlanoContasUnificado) {
        if (inserindo && objetoCustoObrigatorio(T) && !preenchido(objeto))
            return simples(ObjetoCustoObrigatorio);
        return {};
    }
    const Variant empresa = campo(T, "CODIGO_EMPRESA").Value();
    const QString empenho = campo(T, "CODIGO_EMPENHO").AsString();
    // 7.1 The account's only cost object is filled in, or the cost object
    // cleared when the account takes none (the detail window also sets its
    // cost-object field).
    const ContaContabil conta = LeContaContabil(empenho, empresa);
    // The callback takes the place of AplicaContaContabil rather than running besides it. Either
    // one must come before the tests below, otherwise an inserted row could be refused for a cost
    // object that was about to be filled in.
    if (C.VerificaContaContabil)
        C.VerificaContaContabil(empenho);
    else
        AplicaContaContabil(T, conta);
    // 7.2 The cost objects are the rows of the account's apportionment table.
    if (conta.PossuiObjetoCusto >= 1) {
        // Reached only for accounts that take a cost object, unlike the branch without the unified
        // chart, where the company's setting alone decides.
        if (inserindo && objetoCustoObrigatorio(T) && !preenchido(objeto))
            return simples(ObjetoCustoObrigatorio);
        if (!ObjetoCustoDaConta(conta.Codigo, objeto.Value()))
            return recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "));
    }
    // 7.3
    if (conta.PossuiCentroCusto == 0 && preenchido(objeto))
        objeto.Clear();
    // 7.4
    if (!empenho.trimmed().isEmpty() && !ContaContabilVisivel(empenho, empresa))
        return recusa(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                     "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "));
    return {};
}

// 10. The reimbursements of a supplier advance stay within the advance.
std::optional<Recusa> adiantamento(DataSet &T, ContextoGravacao &C)
{
    const Variant chave = campo(T, "CHAVE").Value();
    const Variant proprio = ValorSQL(TituloReceberSQL::AdiantamentoDoTitulo, {{"chave", chave}});
    // An advance already linked to the title replaces the id supplied by the caller, and the new
    // id stays in the context after the call. Without such a link the caller's id is used, and
    // zero or less means there is no advance to check.
    if (!proprio.isNull())
        C.IdAdiantamentoFornecedor = proprio.toDouble();
    if (C.IdAdiantamentoFornecedor <= 0)
        return {};
    const auto a = AbreSQL(TituloReceberSQL::SaldoAdiantamento,
                            {{"chave", chave}, {"adiantamento", C.IdAdiantamentoFornecedor}});
    if (a->IsEmpty())
        return {};
    const double pago = a->FieldByName(QStringLiteral("VALOR_PAGO")).AsFloat();
    // The value comes from the row being posted, so an amount just typed counts before it is
    // stored.
    const double titulos = a->FieldByName(QStringLiteral("OUTROS_TITULOS")).AsFloat() + campo(T, "VALOR").AsFloat();
    const double limite = a->FieldByName(QStringLiteral("VALOR_ADIANTAMENTO")).AsFloat();
    // Both sides are rounded to cents so that binary fractions cannot cause a refusal at the exact
    // limit. With an advance of 1000.00, 100.00 paid and 600.00 in other titles, a value of 300.00
    // passes (1000.00) and 300.01 is refused.
    if (ArredondaValor(2, titulos + pago) <= ArredondaValor(2, limite))
        return {};
    const auto f = [](double v) { return FormatFloat(QStringLiteral("####0.00"), v); };
    QString texto = QStringLiteral("A somatória dos ressarcimentos: ") + f(titulos) +
                    QStringLiteral(" com valor compensado :") + f(pago) +
                    QStringLiteral(", ultrapassa o valor do adiantamento:") + f(limite) +
                    QStringLiteral(". Por Favor, verifique!");
    // When the context's flag is not set, the message is preceded by a sentence tying the title to
    // the advance and its creation date.
    if (!C.TelaAdiantamentoFornecedor)
        texto = QStringLiteral("Este título pertence a um Adiantamento de Fornecedores do dia ") +
                DateToStr(a->FieldByName(QStringLiteral("DATA_CRIACAO")).AsDateTime()) + QLatin1Char('.') + texto;
    return simples(texto);
}

// 11. The customer, issuer and agent named on the title are active entities.
std::optional<Recusa> entidadesAtivas(const DataSet &T)
{
    // One row per role: the title's code and name columns, the table and key column through which
    // the entity is found, and the word placed in the message. A new role needs only another row
    // in the array.
    struct Papel {
        const char *codigo, *nome, *tabela, *chave, *texto;
    };
    static const Papel papeis[] = {
        {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "KAVRO_FIN.CLIENTE", "CODIGO_CLIENTE", "Cliente"},
        {"CODIGO_CLIENTE_EMITENTE", "EMITENTE", "KAVRO_FIN.CLIENTE", "CODIGO_CLIENTE", "Emitente"},
        {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", "KAVRO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE",
         "Agente"},
    };
    for (const Papel &p : papeis) {
        const Field &codigo = campo(T, p.codigo);
        // A role is skipped when its code is null or zero, or when its name on the title is blank.
        if (codigo.IsNull() || codigo.AsFloat() == 0 || !preenchido(campo(T, p.nome)))
            continue;
        // The code is not the entity's own id, so it is first translated to ID_ENTIDADE; the
        // active state is then asked for that id, and 0 means inactive. The roles are tested in
        // array order and the first inactive one is reported.
        const Variant entidade = RetornaValorCampo(QLatin1String(p.tabela), QStringLiteral("ID_ENTIDADE"),
                                                   QLatin1String(p.chave), {}, codigo.Value());
        if (RetornaEntidadeAtiva(entidade.toDouble()) == 0)
            return recusa(QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro "
                                         "de Entidades! ")
                              .arg(QLatin1String(p.texto)));
    }
    return {};
}

// 12. A manual title is dated within the allowed days back.
std::optional<Recusa> dataEmissao(const DataSet &T, const ContextoGravacao &C)
{
    if (!habilitarDataEmissao(T))
        return {};
    // An empty message means the date is accepted; any other text becomes the refusal as it
    // stands.
    const QString mensagem = RecusaDataEmissaoAvulso(campo(T, "DATA_EMISSAO").Value(), C.Hoje, C.DataEmissaoAceita);
    if (mensagem.isEmpty())
        return {};
    Recusa r = recusa(mensagem, MsgDlgType::Warning);
    // The title makes MostraRecusa use the titled message box instead of the plain dialog.
    r.Titulo = QStringLiteral("Atenção");
    return r;
}

} // namespace

// Runs the numbered steps in order and returns the first refusal, or none when the title may be
// posted. Steps also write to the row as they go, and a refusal does not undo them: the species
// key and the description, for example, are already set when the commitment is refused. A repeated
// call derives them again from the current codes.
std::optional<Recusa> ChecaTitulo(DataSet &T, ContextoGravacao &C)
{
    const bool inserindo = T.State() == DataSetState::Insert;
    const QString origem = campo(T, "ORIGEM").AsString();
    // 1.
    if (inserindo)
        campo(T, "MANUAL").SetAsInteger(origem == QLatin1String("D") ? 1 : 0);
    // 2.
    campo(T, "SEQUENCIAL_ESPECIE_TITULO")
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.ESPECIE_TITULO"), QStringLiteral("sequencial_especie_titulo"),
                                    QStringLiteral("Codigo_especie"), {}, campo(T, "CODIGO_ESPECIE").Value()));
    // 4.
    if (inserindo && origem == QLatin1String("F"))
        return recusa(QStringLiteral("Não é possível incluir títulos com a Origem Faturamento!"), MsgDlgType::Information);
    // 5.
    const Field &cliente = campo(T, "CODIGO_CLIENTE");
    // The description is replaced at every check: by the customer's name when a customer is set,
    // otherwise by the commitment's description. Text typed into the column by hand does not
    // survive.
    campo(T, "DESCRICAO_TITULO")
        .SetValue(!cliente.IsNull()
                      ? RetornaValorCampo(QStringLiteral("KAVRO_FIN.Cliente"), QStringLiteral("Razao_Social"),
                                          QStringLiteral("codigo_cliente"), {}, cliente.Value())
                      : RetornaValorCampo(QStringLiteral("KAVRO_GER.EMPENHO"), QStringLiteral("Descricao"),
                                          QStringLiteral("codigo_empenho"), {}, campo(T, "CODIGO_EMPENHO").Value()));
    // 6. and 7.
    if (auto r = grupoEmpenho(T, C))
        return r;
    // The account step follows the group test, so a commitment of the wrong group is refused
    // before the cost object is touched.
    if (auto r = contaContabil(T, C))
        return r;
    // 8.
    campo(T, "TIPO_COBRANCA")
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.especie_cobranca"), QStringLiteral("TIPO"),
                                    QStringLiteral("id_especie_cobranca"), {}, campo(T, "ID_ESPECIE_COBRANCA").Value()));
    // 9.
    if (C.ValidaContaCorrente)
        C.ValidaContaCorrente();
    // 10. to 12.
    if (auto r = adiantamento(T, C))
        return r;
    if (auto r = entidadesAtivas(T))
        return r;
    if (auto r = dataEmissao(T, C))
        return r;
    // 13.
    if (origem != QLatin1String("F")) {
        // Titles of any origin but F get their creator and creation date as approval data, each
        // only where it is still missing, so an approver or a date already recorded is kept.
        if (!preenchido(campo(T, "USUARIO_APROVA")))
            campo(T, "USUARIO_APROVA").SetValue(campo(T, "USUARIO_CRIACAO").Value());
        if (campo(T, "DATA_APROVA").IsNull())
            campo(T, "DATA_APROVA").SetValue(campo(T, "DATA_CRIACAO").Value());
    }
    return {};
}

namespace {

// Two values of one column, as the database and the dataset hold them.
bool iguais(const Variant &a, const Variant &b)
{
    // Null equals only null; against an empty text it counts as different.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool na = false, nb = false;
    const double da = a.toString().toDouble(&na), db = b.toString().toDouble(&nb);
    // When both sides read as numbers they are compared as numbers, so "10" and "10.00" are equal
    // and a different notation is not taken for a change.
    if (na && nb)
        return da == db;
    // Trimming keeps padding blanks in a text column from counting as a change.
    return a.toString().trimmed() == b.toString().trimmed() || a == b;
}

} // namespace

// Detects that another user changed or deleted the title since it was loaded. On a change, the
// affected fields take the stored values before the refusal is returned, so the user can look at
// them and post again.
std::optional<Recusa> ChecaColunasCarregadas(DataSet &T)
{
    // A row not yet stored (a new title posted again before the save) has
    // nothing another writer could have changed.
    if (T.State() != DataSetState::Edit || T.GetUpdateStatus() == UpdateStatus::Inserted)
        return {};
    const auto armazenado =
        std::make_unique<Query>(QStringLiteral("Data_Base"));
    armazenado->SQL.SetText(TituloReceberSQL::ColunasCarregadasArmazenadas());
    // The old value finds the row under the key it was loaded with.
    armazenado->ParamByName(QStringLiteral("chave")).SetValue(campo(T, "CHAVE").OldValue());
    armazenado->Open();
    if (armazenado->IsEmpty())
        return recusa(QStringLiteral("Este título foi excluído por outro usuário enquanto estava aberto. "
                                     "Feche a tela e pesquise-o novamente."));
    bool alterado = false;
    for (const QString &coluna : TituloReceberSQL::ColunasCarregadas()) {
        Field &f = T.FieldByName(coluna);
        const Variant guardado = armazenado->FieldByName(coluna).Value();
        // A column conflicts only when the stored value differs from both the loaded and the
        // current one. Loaded 100, typed 120, stored 100 is the user's own edit; stored 120
        // already agrees with it; stored 150 is a conflict. The comparison with the current value
        // also lets the next post through once the field has taken the 150.
        if (iguais(guardado, f.OldValue()) || iguais(guardado, f.Value()))
            continue;
        alterado = true;
        // This replaces the user's own entry in that column. The loop goes on after the first
        // conflict so that every affected column is refreshed before the single refusal.
        f.SetValue(guardado);
    }
    if (!alterado)
        return {};
    return recusa(QStringLiteral("Este título foi alterado por outro usuário (recebimento, baixa ou outro "
                                 "lançamento) enquanto estava aberto. Os dados gravados foram lidos novamente; "
                                 "confira o título e grave outra vez."),
                  MsgDlgType::Warning);
}

// --- After a post --------------------------------------------------------------------------------

void VinculaCTe(double IdCTe, double Chave)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(TituloReceberSQL::VinculaCTe));
    // Both keys travel as doubles, which hold whole numbers exactly up to 2^53.
    q.ParamByName(QStringLiteral("id_cte")).SetAsFloat(IdCTe);
    q.ParamByName(QStringLiteral("chave")).SetAsFloat(Chave);
    q.ExecSQL();
}

DateTime VencimentoProrrogado(const Variant &EmpresaLocal, DateTime Vencimento)
{
    // The date is passed as day/month/year text, which drops any time of day; the format must stay
    // in step with the way the SQL reads the parameter.
    const Variant v = ValorSQL(TituloReceberSQL::VencimentoProrrogado,
                            {{"empresa", EmpresaLocal},
                             {"data", FormatDateTime(QStringLiteral("dd/mm/yyyy"), Vencimento)}});
    // A null answer means no extension, and the due date comes back unchanged.
    return v.isNull() ? Vencimento : v.toDateTime();
}

// --- The list --------------------------------------------------------------------------------------

bool SomenteTitulosDoUsuario(const QString &Usuario)
{
    // The query asks whether the user may see all titles, so the answer is inverted: 0 restricts
    // the list to the user's own, any other number lifts the limit. Blanks around the user name
    // are removed before the comparison.
    return ValorSQL(TituloReceberSQL::VisualizaTodosTitulos, {{"usuario", Usuario.trimmed()}}).toInt() == 0;
}

} // namespace TituloReceberRegras
