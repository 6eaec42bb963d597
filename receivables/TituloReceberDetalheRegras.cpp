/*
 * Holds the rules of the receivable's detail window: which origins and fields are open, fine and
 * interest amounts, checks of commitment, account and instruction, and the creation of
 * instalments. Most functions answer from their arguments or from a query. ValidaContaCorrente
 * edits the title's dataset in place and remembers the last accepted bank and account in the
 * caller's EstadoConta, and RecarregaTitulo refreshes that dataset from the stored row.
 * GeraParcelas writes to the database, one transaction per instalment, with DivideNumero and
 * PrimeiroContador supplying the numbering.
 */
#include "receivables/TituloReceberDetalheRegras.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "receivables/TituloReceberDetalheSQL.h"

#include <QRegularExpression>

namespace TituloReceberDetalhe {

namespace {

namespace Sql = TituloReceberDetalheSQL;

Field &campo(DataSet &T, const char *nome) { return T.FieldByName(QString::fromLatin1(nome)); }

bool vazio(const Variant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Two codes compared as numbers (null and empty alike).
bool mesmoCodigo(const Variant &a, const Variant &b)
{
    // An empty code equals only another empty one; without this test it would be converted to a
    // number and could pass for code 0.
    if (vazio(a) || vazio(b))
        return vazio(a) == vazio(b);
    return a.toDouble() == b.toDouble();
}

Recusa aviso(const QString &m) { return Recusa{m, MsgDlgType::Warning, false, {}}; }
Recusa erro(const QString &m) { return Recusa{m, MsgDlgType::Error, false, {}}; }

} // namespace

// --- Origin ---------------------------------------------------------------------------------

OpcoesOrigem Origens(bool Academico)
{
    // Rotulos and Valores are parallel lists, so an entry must go into both at the same position.
    // "Conversão" sits at index 5, or at 6 when "Mensalidades" is put before it, so an index has
    // to be translated through Valores. "D" must stay first, because MostraAprovacao expects index
    // 0 for it.
    OpcoesOrigem o;
    o.Rotulos = {QStringLiteral("Diversos"), QStringLiteral("Previsões"), QStringLiteral("Faturamento"),
                 QStringLiteral("Contrato"), QStringLiteral("Adiantamento")};
    o.Valores = {QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("A")};
    if (Academico) {
        o.Rotulos << QStringLiteral("Mensalidades");
        o.Valores << QStringLiteral("M");
    }
    o.Rotulos << QStringLiteral("Conversão");
    o.Valores << QStringLiteral("O");
    return o;
}

std::vector<bool> OrigensHabilitadas(const QStringList &Valores, bool Inserindo, const QString &Origem)
{
    std::vector<bool> r;
    // On a stored title no origin can be chosen, nor on a new one that already has origin "F";
    // otherwise just "D" and "P" are open. The result follows the order of Valores.
    const bool livres = Inserindo && Origem != QLatin1String("F");
    for (const QString &v : Valores)
        r.push_back(livres && (v == QLatin1String("D") || v == QLatin1String("P")));
    return r;
}

// --- Field locks ------------------------------------------------------------------------------

bool EnviadoOuDecidido(const SituacaoTitulo &S)
{
    // For a manual title of origin "D", states such as "N", "A" and "R" qualify; back at "P" the
    // title is open for editing again.
    return S.Manual && S.Origem == QLatin1String("D") && S.SituacaoAprovacao != QLatin1String("P");
}

namespace {

// True opens a group and false locks it. Groups not named keep their earlier value, so in the
// functions below the later call wins.
void define(Bloqueios &b, std::initializer_list<Grupo> grupos, bool liga)
{
    for (Grupo g : grupos)
        b[g] = liga;
}

// Fields of an invoice-born title: the commercial ones stay as invoiced.
void comoFaturamento(Bloqueios &b, const SituacaoTitulo &S)
{
    define(b, {Grupo::Numero, Grupo::Agente, Grupo::Cliente, Grupo::Empenho, Grupo::ObjetoCusto, Grupo::Moeda,
               Grupo::Datas, Grupo::Valor},
           false);
    // IntegradoLegado matters only inside this branch. There Cliente and Agente, locked just
    // above, are opened again together with Mora and EspecieCobranca. Outside it those last two
    // keep what the caller had set.
    if (S.SemEspeciePadrao) {
        define(b, {Grupo::Mora, Grupo::EspecieCobranca}, false);
        if (S.IntegradoLegado)
            define(b, {Grupo::Cliente, Grupo::Agente, Grupo::EspecieCobranca, Grupo::Mora}, true);
    }
}

} // namespace

Bloqueios BloqueiosDoTitulo(const SituacaoTitulo &S)
{
    Bloqueios b;
    const bool empresa = !S.Replicacao;
    // A new title opens the listed groups and returns at once, so neither its origin, nor its
    // approval state, nor Replicacao restricts it.
    if (S.Inserindo) {
        define(b, {Grupo::Banco, Grupo::EspecieCobranca, Grupo::Empresa, Grupo::Especie, Grupo::Agente, Grupo::Cliente,
                   Grupo::Empenho, Grupo::Moeda, Grupo::ObjetoCusto, Grupo::Multa, Grupo::Mora, Grupo::Desconto,
                   Grupo::Despesas, Grupo::Numero, Grupo::Valor, Grupo::Datas},
               true);
        return b;
    }
    const QString &o = S.Origem;
    const std::initializer_list<Grupo> comerciais = {Grupo::Numero,      Grupo::Agente, Grupo::Cliente,
                                                     Grupo::Empenho,     Grupo::ObjetoCusto, Grupo::Moeda,
                                                     Grupo::Valor,       Grupo::Mora,   Grupo::EspecieCobranca,
                                                     Grupo::Datas};
    if (o == QLatin1String("F") || o == QLatin1String("M")) {
        b[Grupo::Banco] = true;
        b[Grupo::Empresa] = empresa;
        comoFaturamento(b, S);
    } else if (o == QLatin1String("P")) {
        define(b, comerciais, true);
        define(b, {Grupo::Especie}, true);
        // Has to follow the define of the commercial groups, which has just opened Cliente.
        b[Grupo::Cliente] = false;
        b[Grupo::Empresa] = empresa;
    } else {
        // For the remaining origins AlterarTitulo opens or locks the commercial groups as a whole.
        define(b, comerciais, S.AlterarTitulo);
        if (S.AlterarTitulo)
            b[Grupo::Especie] = true;
        b[Grupo::Empresa] = empresa;
    }
    // A manual title sent for approval or decided keeps what was approved.
    if (EnviadoOuDecidido(S)) {
        // Must come last, since it overrides the origin's result. A "D" title at "N" with
        // AlterarTitulo on has its commercial groups opened above; here number, agent, customer,
        // commitment, cost object, currency, dates and value are locked again, while Mora and
        // EspecieCobranca stay open unless SemEspeciePadrao closes them.
        define(b, {Grupo::Mora, Grupo::EspecieCobranca}, true);
        comoFaturamento(b, S);
        b[Grupo::Empresa] = empresa;
        b[Grupo::Banco] = true;
    }
    return b;
}

// --- Fine and late interest ---------------------------------------------------------------------

MoraMulta CalculaMoraMulta(Currency Valor, double Mora, double Multa, const QString &MetodoMora,
                           const QString &MetodoMulta)
{
    // METODO_C works in opposite ways for the two results: it makes Mora a fixed amount but Multa
    // a percentage. For a value of 1000 with both rates at 2, METODO_C gives a daily interest of 2
    // and a fine of 20; another method gives 20 and 2.
    const auto metodoC = [](const QString &m) { return m.trimmed().toUpper() == QLatin1String("METODO_C"); };
    const auto percentual = [&Valor](double taxa) { return Valor * Currency::fromDouble(taxa) / 100; };
    MoraMulta r;
    // A zero rate leaves the result at its default, whatever the method.
    if (Mora != 0)
        r.MoraDiaria = metodoC(MetodoMora) ? Currency::fromDouble(Mora) : percentual(Mora);
    if (Multa != 0)
        r.Multa = metodoC(MetodoMulta) ? percentual(Multa) : Currency::fromDouble(Multa);
    return r;
}

// --- Commitment ----------------------------------------------------------------------------------

std::optional<QString> ChecaEmpenho(const QString &Codigo, const Variant &Empresa, bool PlanoUnificado)
{
    // With the unified plan the lookup also depends on the company; otherwise the code alone
    // identifies the commitment.
    const auto q = PlanoUnificado ? AbreSQL(Sql::EmpenhoUnificado, {{"empenho", Codigo}, {"empresa", Empresa}})
                                  : AbreSQL(Sql::Empenho, {{"empenho", Codigo}});
    const bool achou = !q->IsEmpty();
    // Tested before the active flag, so an inactive account that has children is refused for its
    // level.
    if (achou && q->FieldByName(QStringLiteral("POSSUI_FILHOS")).AsInteger() > 0)
        return QStringLiteral("Não pode haver lançamentos para conta ") + Codigo +
               QStringLiteral(" porque ela não é do Ultimo Nível");
    // A code that was not found is reported with the same text as a deactivated one.
    if (!achou || q->FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        return PlanoUnificado ? QStringLiteral("Conta Contábil Desativada!!") : QStringLiteral("Empenho Desativado!!");
    if (q->FieldByName(QStringLiteral("TIPO_EMPENHO_FINANCEIRO")).AsInteger() == 0)
        return PlanoUnificado ? QStringLiteral("Conta Contábil não ativada para Financeiro!!")
                              : QStringLiteral("Empenho não ativado para Financeiro!!");
    return std::nullopt;
}

// --- Collecting account --------------------------------------------------------------------------

std::optional<Recusa> ValidaContaCorrente(DataSet &T, EstadoConta &E)
{
    Field &conta = campo(T, "SEQUENCIAL_CONTA_CORRENTE");
    Field &banco = campo(T, "CODIGO_BANCO");
    Field &numero = campo(T, "NUMERO_CONTA");
    Field &nome = campo(T, "NOME_CONTA_CORRENTE");
    // Bank and number stay on screen while the account key and name are emptied. The return skips
    // the end of the function, so E keeps the last accepted pair and the next check still compares
    // against it.
    const auto recusaConta = [&](const QString &m) {
        E.PesquisarConta = true;
        conta.Clear();
        nome.Clear();
        return erro(m);
    };
    // A settled title is not checked or changed; its current bank and account are merely
    // remembered at the end.
    if (campo(T, "DATA_BAIXA").IsNull()) {
        const bool mudou = !mesmoCodigo(conta.Value(), E.old_conta) || !mesmoCodigo(banco.Value(), E.old_banco);
        // The lookup runs only for a filled number whose account or bank differs from the accepted
        // pair, so an unchanged title costs no query.
        if (!vazio(numero.Value()) && mudou) {
            const auto c = AbreSQL(Sql::ContaDoBanco, {{"conta", conta.Value()}, {"banco", banco.Value()}});
            if (c->IsEmpty())
                return recusaConta(QStringLiteral("Conta corrente inválida ou não pertence ao banco informado!"));
            const auto col = [&c](const char *n) -> Field & { return c->FieldByName(QString::fromLatin1(n)); };
            if (E.UtilizaEmpresaLocal &&
                !mesmoCodigo(col("CODIGO_EMPRESA").Value(), campo(T, "CODIGO_EMPRESA_LOCAL").Value()))
                return recusaConta(QStringLiteral("A Conta Corrente informada pertence a outra empresa. Por favor verifique!"));
            nome.SetValue(col("NOME").Value());
            const double correspondente = col("SEQ_CONTA_CORRESPONDENTE").AsFloat();
            // Both the flag and a correspondent account other than 0 are needed for the move.
            if (col("BANCO_CORRESPONDENTE").AsInteger() == 1 && correspondente != 0) {
                // The title moves to the correspondent account; the chosen one
                // is kept in the correspondent columns.
                conta.SetValue(correspondente);
                banco.SetValue(col("BANCO_DA_CORRESPONDENTE").Value());
                numero.SetValue(col("NUMERO_CONTA_CORRESPONDENTE").Value());
                nome.SetValue(col("NOME_CONTA_CORRESPONDENTE").Value());
                // The values come from the query row, not from T, so overwriting the account
                // fields first loses nothing. Choosing account 10 of bank 1 with correspondent 25
                // at bank 2 leaves 25 and 2 in the main fields, and 10 and 1 in the correspondent
                // ones.
                campo(T, "SEQ_CONTA_CORRESPONDENTE").SetValue(col("SEQUENCIAL_CONTA_CORRENTE").Value());
                campo(T, "BANCO_CORRESPONDENTE").SetValue(col("CODIGO_BANCO").Value());
                campo(T, "NUMERO_CONTA_CORRES").SetValue(col("NUMERO_CONTA").Value());
                campo(T, "NOME_BANCO_CORRESPONDENTE").SetValue(col("NOME_BANCO").Value());
                campo(T, "NOME_CONTA_CORRES").SetValue(col("NOME").Value());
            } else {
                conta.SetValue(col("SEQUENCIAL_CONTA_CORRENTE").Value());
                // A title already moved to this account keeps the account it
                // was chosen through, so a second check changes nothing.
                const Variant escolhida = campo(T, "SEQ_CONTA_CORRESPONDENTE").Value();
                // In that example a later check looks up account 25 itself: the kept account 10
                // still leads to 25, so the link stays. If the user picks account 30 instead, 10
                // does not lead to it and the link is cleared.
                const bool jaMovido = !vazio(escolhida) &&
                                      ValorSQL(Sql::CorrespondenteDaConta, {{"conta", escolhida}}).toDouble() ==
                                          col("SEQUENCIAL_CONTA_CORRENTE").AsFloat();
                if (!jaMovido) {
                    campo(T, "SEQ_CONTA_CORRESPONDENTE").Clear();
                    campo(T, "BANCO_CORRESPONDENTE").Clear();
                }
            }
        } else if (!mesmoCodigo(conta.Value(), E.old_conta) && !vazio(campo(T, "BANCO_CORRESPONDENTE").Value())) {
            if (ValorSQL(Sql::ContaAtiva, {{"conta", conta.Value()}}).toString() == QLatin1String("S")) {
                E.PesquisarConta = true;
                conta.Clear();
                return aviso(QStringLiteral("Número da conta inválido! Verifique!"));
            }
        }
        // An emptied number also removes the account and its correspondent data; the bank chosen
        // stays.
        if (vazio(numero.Value())) {
            for (const char *c : {"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE", "NOME_BANCO_CORRESPONDENTE",
                                  "NOME_CONTA_CORRES", "SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE",
                                  "NUMERO_CONTA_CORRES"})
                campo(T, c).Clear();
        }
    }
    // Read back from the fields after a possible move, so the correspondent account becomes the
    // accepted one and the next call does not take the move for a change by the user.
    E.old_banco = banco.Value();
    E.old_conta = conta.Value();
    return std::nullopt;
}

std::vector<ContaEncontrada> ContasComNumero(const Variant &Banco, const QString &Numero, const Variant &EmpresaLocal,
                                             bool Restringe)
{
    const auto q = AbreSQL(Sql::ContasComNumero, {{"banco", Banco},
                                                  {"numero", Numero},
                                                  {"empresa", EmpresaLocal},
                                                  {"restringe", Variant(Restringe ? 1 : 0)}});
    std::vector<ContaEncontrada> r;
    // A number may match several accounts, and the caller gets them all, or an empty list. Columns
    // are read by position, so the query must select the account key first and its text second.
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->Fields(0).Value(), q->Fields(1).AsString()});
    return r;
}

QString PesquisaContaCorrente(bool) { return QString::fromUtf8(Sql::PesquisaContaCorrente); }

std::optional<std::pair<Variant, QString>> ContaPadraoDoBanco(const Variant &Banco, const Variant &Empresa,
                                                              bool Restringe)
{
    const auto q = AbreSQL(Sql::ContaPadraoDoBanco,
                           {{"banco", Banco}, {"empresa", Empresa}, {"restringe", Variant(Restringe ? 1 : 0)}});
    // Only the first row is used, so if the query finds several, its order decides the default.
    if (q->IsEmpty())
        return std::nullopt;
    return std::make_pair(q->Fields(0).Value(), q->Fields(1).AsString());
}

// --- Refresh ----------------------------------------------------------------------------------------

bool RecarregaTitulo(DataSet &T)
{
    if (T.State() == DataSetState::Insert)
        return false; // never stored: nothing to read back
    const auto q = AbreSQL(Sql::TituloArmazenado, {{"chave", campo(T, "CHAVE").Value()}});
    // The stored row is gone: T is left as it is and the caller learns it from false.
    if (q->IsEmpty())
        return false;
    QList<QPair<QString, Variant>> valores;
    // Columns for which T has no field are skipped, so the query may select more than the dataset
    // holds.
    for (int i = 0; i < q->FieldCount(); ++i)
        if (T.FindField(q->Fields(i).FieldName()))
            valores.append({q->Fields(i).FieldName(), q->Fields(i).Value()});
    T.RefreshRecord(valores);
    return true;
}

// --- Instalments --------------------------------------------------------------------------------------

NumeroDividido DivideNumero(const QString &Numero, const QString &Separador)
{
    QString n = Numero;
    // Both signs become the configured separator, so mixed numbers split alike: "1234/2-1" with
    // "/" turns into "1234/2/1", giving prefix "1234" and instalment "2"; the rest is dropped.
    n.replace(QLatin1Char('/'), Separador).replace(QLatin1Char('-'), Separador);
    NumeroDividido r;
    // An empty separator would be found at position 0, so it is treated as absent.
    const int primeiro = Separador.isEmpty() ? -1 : int(n.indexOf(Separador));
    if (primeiro < 0) {
        // Without a separator the whole number is the instalment and Prefixo stays null, which
        // GeraParcelas tests for.
        r.Parcela = n.trimmed();
    } else {
        r.Prefixo = n.left(primeiro);
        const QString resto = n.mid(primeiro + Separador.size());
        const int segundo = int(resto.indexOf(Separador));
        r.Parcela = (segundo < 0 ? resto : resto.left(segundo)).trimmed();
    }
    // A number that ends in its separator, such as "1234/", counts as instalment 1.
    if (r.Parcela.isEmpty())
        r.Parcela = QStringLiteral("1");
    return r;
}

qint64 PrimeiroContador(const QString &Parcela)
{
    bool ok = false;
    const qint64 p = Parcela.toLongLong(&ok);
    // Continues after the source: "2" gives 3. A text that is not a whole number, such as "2A",
    // starts again at 1.
    return ok ? p + 1 : 1;
}

// Each instalment is committed by itself, so those already stored remain when a later one stops. A
// duplicate ends the run with Duplicado filled in the returned result. Other errors are thrown,
// and then Parcial is the way for the caller to learn how far the run came.
ResultadoParcelas GeraParcelas(const PedidoParcelas &P, ResultadoParcelas *Parcial)
{
    ResultadoParcelas r;
    const auto fonte = AbreSQL(Sql::NumeroDaOrigem, {{"origem", Variant(P.Origem)}});
    // A missing source or a quantity below 1 returns an empty result before anything is written.
    if (fonte->IsEmpty() || P.Quantidade < 1)
        return r;
    const NumeroDividido partes = DivideNumero(fonte->FieldByName(QStringLiteral("NUMERO")).AsString(),
                                               fonte->FieldByName(QStringLiteral("SEPARADOR")).AsString());
    const double empresa = fonte->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
    DateTime vencimento = fonte->FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).AsDateTime();
    qint64 contador = PrimeiroContador(partes.Parcela);
    Database &db = *Database::FindDatabase(QStringLiteral("Data_Base"));
    for (int k = 1; k <= P.Quantidade; ++k, ++contador) {
        // The term is added to the previous due date, so with a Prazo of 30 the third instalment
        // falls 90 after the source's original date. Without Projecao they share that original
        // date.
        if (P.Projecao)
            vencimento = DateTime(vencimento.value() + P.Prazo);
        const double novo = RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_TITULO_RECEBER"));
        // A number without prefix is the counter formatted alone.
        const QString numero = RetornaNumeroTituloFormatado(partes.Prefixo.isNull() ? QStringLiteral("") : partes.Prefixo,
                                                            QString(), QString(), double(contador), empresa);
        const QString duplicado = QStringLiteral("Operação não permitida! Já existe um título a receber com este mesmo "
                                                 "número, cliente, data emissão, espécie e empresa!");
        // Looked up before the transaction opens, so this return needs no rollback; the result
        // still names the last instalment stored.
        if (ValorSQL(Sql::NumeroDuplicado, {{"origem", Variant(P.Origem)}, {"numero", numero}}).toInt() > 0) {
            r.Duplicado = duplicado;
            return r;
        }
        db.StartTransaction();
        try {
            InsereClausulaIn(33, Variant(novo));
            Query ins(db);
            // The statement receives just the new key, the source title, the due date and the
            // number; whatever else a new title holds has to come from the statement itself.
            ins.SQL.SetText(QString::fromUtf8(Sql::InsereParcela));
            ins.ParamByName(QStringLiteral("novo")).SetAsFloat(novo);
            ins.ParamByName(QStringLiteral("origem")).SetAsFloat(P.Origem);
            ins.ParamByName(QStringLiteral("vencimento")).SetAsDate(vencimento);
            ins.ParamByName(QStringLiteral("numero")).SetAsString(numero);
            ins.ExecSQL();
            db.Commit();
        } catch (const EDBEngineError &e) {
            // Rolled back before the error is examined, so no path out of the handler leaves the
            // transaction open.
            db.Rollback();
            // Another clerk stored the same instalment after the check above:
            // the database keeps it once, and this clerk reads the same stop.
            if (e.constraintName() != QLatin1String("titulo_receber_numero_unico")) {
                // Zero marks the failed round, while UltimoNumero still holds the last number
                // stored. The copy into Parcial comes before the throw because r is lost with it.
                r.UltimoSequencial = 0;
                if (Parcial)
                    *Parcial = r;
                throw;
            }
            r.Duplicado = duplicado;
            return r;
        } catch (...) {
            db.Rollback();
            r.UltimoSequencial = 0;
            if (Parcial)
                *Parcial = r;
            throw;
        }
        // Set only after the commit, so the result does not name an instalment that was undone.
        r.UltimoSequencial = novo;
        r.UltimoNumero = numero;
        if (Parcial)
            *Parcial = r;
    }
    return r;
}

// --- Instruction dialogs ----------------------------------------------------------------------------------

std::optional<QString> ChecaComplemento(const QString &TipoComplemento, const QString &Texto)
{
    if (TipoComplemento == QLatin1String("N")) {
        // Zero is accepted; only values below it are refused.
        if (StrToFloat(Texto.trimmed()) < 0)
            return QStringLiteral("Não são permitidos valores negativos!");
    } else if (TipoComplemento == QLatin1String("D")) {
        try {
            const DateTime data = StrToDate(Texto.trimmed());
            // The database converts the date too, so one that StrToDate accepts but the database
            // cannot hold is refused with the same message.
            ValorSQL("SELECT CAST(:data AS date)", {{"data", Variant(data)}});
        } catch (const std::exception &) {
            return QStringLiteral("Data inválida. Por favor, verifique!");
        }
    }
    // Types other than "N" and "D" are not checked, and their text passes as typed.
    return std::nullopt;
}

std::optional<TipoInstrucao> LeTipoInstrucao(const Variant &Codigo)
{
    const auto q = AbreSQL(Sql::TipoInstrucao, {{"codigo", Codigo}});
    // An unknown code gives nullopt, which the caller can tell from a kind that exists but has
    // Permitida false.
    if (q->IsEmpty())
        return std::nullopt;
    TipoInstrucao t;
    t.Descricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    t.TemComplemento = q->FieldByName(QStringLiteral("TEM_COMPLEMENTO")).AsInteger() == 1;
    t.TipoComplemento = q->FieldByName(QStringLiteral("TIPO_COMPLEMENTO")).AsString();
    t.Permitida = q->FieldByName(QStringLiteral("PERMISSAO")).AsInteger() != 0;
    return t;
}

QString PesquisaInstrucao() { return QString::fromUtf8(Sql::PesquisaInstrucao); }

} // namespace TituloReceberDetalhe
