/*
 * Serves the rows that tie customers to sales agents: the statements that list them, the visit-day
 * rules, the checks that precede a link, and the writes that create, remove or revive one.
 * DiasDaPeriodicidade decides which visit days count, LimpaDiasNaoUsados blanks the others, and
 * AplicaDiasPelosNomes turns weekday names into numbers. Links are made in bulk by
 * VinculaClientes, whose SQL carries its own conditions, or singly by VinculaCliente, which tests
 * nothing itself. Removal and revival are opposite updates of the same two stamp columns.
 * Savepoints and statements name the same connection, Data_Base.
 */
#include "entities/core/AgentesCliente.h"

#include "foundation/ConsultaSQL.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"


namespace AgentesCliente {

// PostgreSQL arrays count from 1, so DIA_VISITA 3 gives 'Terça'; a null or a number outside 1 to 7
// gives a null name. The left join keeps a link whose agent has no ENTIDADE row, with FANTASIA
// null. The CASE and the arrays repeat the texts of TextosPeriodicidade and DiasSemana, and
// AplicaDiasPelosNomes matches these names exactly, so a change of spelling must be made in both
// places.
const char *const ListaVinculos = R"(SELECT /*PRG#4358*/ CR.*,
       E.FANTASIA,
       E.ID_ENTIDADE,
       CASE CR.PERIODICIDADE_VISITA
            WHEN 'S' THEN 'Semanal'
            WHEN 'B' THEN 'Bi-Semanal'
            WHEN 'Q' THEN 'Quinzenal'
            WHEN 'M' THEN 'Mensal'
            WHEN 'D' THEN 'Diário'
            ELSE '' END AS DESCRICAO_PERIODICIDADE,
       (ARRAY['Domingo','Segunda','Terça','Quarta','Quinta','Sexta','Sábado'])[CR.DIA_VISITA] AS DESC_DIA_VISITA,
       (ARRAY['Domingo','Segunda','Terça','Quarta','Quinta','Sexta','Sábado'])[CR.DIA_VISITA2] AS DESC_DIA_VISITA2
  FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR
  LEFT JOIN KAVRO_VEN.ENTIDADE E ON E.CODIGO_ENTIDADE = CR.CODIGO_REPRESENTANTE
 WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE
   AND CR.DATA_EXCLUSAO IS NULL
 ORDER BY CR.ID_CLIENTE_REPRESENTANTE)";

// The insert leaves out the two removal columns; the modify writes them.
const TabelaGravada TabelaVinculo{
    "KAVRO_FIN.CLIENTE_REPRESENTANTE",
    {"ID_CLIENTE_REPRESENTANTE"},
    {{"CODIGO_CLIENTE"}, {"CODIGO_REPRESENTANTE"}, {"PERIODICIDADE_VISITA"}, {"ROTA_VISITA"},
     {"SEQUENCIA_VISITA"}, {"MEDIA_COMPRA"}, {"LIMITE_PEDIDO"}, {"DIA_VISITA"}, {"DIA_VISITA2"},
     {"DIA_MES_VISITA"},
     {"DATA_EXCLUSAO", "NULL", ":DATA_EXCLUSAO"}, {"USUARIO_EXCLUSAO", "NULL", ":USUARIO_EXCLUSAO"}},
    "/*PRG#4358*/"};

// %1 is a placeholder for text substitution, not a bound parameter, so the region's number has to
// be put into the text before the statement runs. The quoted aliases keep their case and accents.
const char *const AgentesDaRegiao = R"(SELECT /*PRG#4358*/ R.CODIGO_REPRESENTANTE "Código",
       R.NOME_FANTASIA "Fantasia",
       R.CGC_CPF "CPF/CNPJ"
  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR
  JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA
  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE
 WHERE RR.SEQUENCIAL_REGIAO_REPRESENTANT > 0
   AND RR.SEQUENCIAL_REGIAO_VENDA = %1)";

// COALESCE makes agent 0 stand for links that have no agent code. The left join keeps customers
// without a known city; PostgreSQL sorts their null city name last.
const char *const ClientesDoAgente = R"(SELECT /* PRG #4379 */ CR.ID_CLIENTE_REPRESENTANTE, CR.CODIGO_CLIENTE,
       CR.CODIGO_REPRESENTANTE, CR.DATA_EXCLUSAO, CR.USUARIO_EXCLUSAO, CR.ATUALIZADO, C.CGC, C.RAZAO_SOCIAL,
       C.NOME_FANTAZIA, C.FONE, C.E_MAIL, C.ENDERECO, C.BAIRRO, C.CEP, C.CODIGO_CIDADE,
       CI.DESCRICAO AS DESCRICAO_CIDADE, 0 AS SELECAO
  FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR
  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE
  LEFT JOIN KAVRO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE
 WHERE COALESCE(CR.CODIGO_REPRESENTANTE, 0) = :CODIGO_REPRESENTANTE
   AND CR.DATA_EXCLUSAO IS NULL
 ORDER BY CI.DESCRICAO, C.RAZAO_SOCIAL)";

// Apart from the reversed DATA_EXCLUSAO test and the extra C.NUMERO, the same statement as
// ClientesDoAgente, so a column added to one usually belongs in the other.
const char *const ClientesExcluidosDoAgente = R"(SELECT /* PRG #4379 */ CR.ID_CLIENTE_REPRESENTANTE, CR.CODIGO_CLIENTE,
       CR.CODIGO_REPRESENTANTE, CR.DATA_EXCLUSAO, CR.USUARIO_EXCLUSAO, CR.ATUALIZADO, C.CGC, C.RAZAO_SOCIAL,
       C.NOME_FANTAZIA, C.FONE, C.E_MAIL, C.ENDERECO, C.NUMERO, C.BAIRRO, C.CEP, C.CODIGO_CIDADE,
       CI.DESCRICAO AS DESCRICAO_CIDADE, 0 AS SELECAO
  FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR
  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE
  LEFT JOIN KAVRO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE
 WHERE COALESCE(CR.CODIGO_REPRESENTANTE, 0) = :CODIGO_REPRESENTANTE
   AND CR.DATA_EXCLUSAO IS NOT NULL
 ORDER BY CI.DESCRICAO, C.RAZAO_SOCIAL)";

namespace {

// The conditions of a customer C that may be linked to the agent :AGENTE:
// not blocked, no link to the agent yet (a removed one counts), in one of
// the agent's regions.
const char *const ClienteElegivel = R"(
       COALESCE((SELECT H.TIPO FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H
                  WHERE H.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                  ORDER BY H.ID_HISTORICO_BLOQUEIO DESC LIMIT 1), ' ') <> 'B'
   AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE L
                    WHERE L.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                      AND L.CODIGO_REPRESENTANTE = :AGENTE)
   AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT RR.SEQUENCIAL_REGIAO_VENDA
                                       FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR
                                       JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA
                                      WHERE RR.CODIGO_REPRESENTANTE = :AGENTE
                                        AND RR.SEQUENCIAL_REGIAO_REPRESENTANT > 0
                                        AND (CAST(:REGIAO AS NUMERIC) = 0 OR RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO)
                                        AND (CAST(:SETOR AS NUMERIC) = 0 OR RV.SEQUENCIAL_SETOR_VENDA = :SETOR)))";

// Gives the savepoints a connection that surely exists: a failed look-up ends in an exception
// here, never in a null pointer for the caller.
Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// Binds each value by its parameter name and runs the statement without reporting how many rows it
// touched. Functions that need that number, such as ReativaVinculoPorId, build their own Query.
void executa(const char *sql, BindsSQL binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, v] : binds)
        q.ParamByName(QLatin1String(nome)).SetValue(v);
    q.ExecSQL();
}

// Keeps a null field null instead of turning it into an empty string. LimpaDiasNaoUsados casts
// these values to NUMERIC, and PostgreSQL rejects the cast of an empty string, while a null passes
// through and empties the column.
Variant texto(const Field &f)
{
    return f.IsNull() ? Variant() : Variant(f.AsString());
}

} // namespace

// Paired by position with TextosPeriodicidade: a letter inserted, removed or moved here needs the
// same change there, or DescricaoPeriodicidade returns the wrong text.
const QStringList &Periodicidades()
{
    static const QStringList l{QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("Q"), QStringLiteral("M"),
                               QStringLiteral("D")};
    return l;
}

const QStringList &TextosPeriodicidade()
{
    static const QStringList l{QStringLiteral("Semanal"), QStringLiteral("Bi-Semanal"), QStringLiteral("Quinzenal"),
                               QStringLiteral("Mensal"), QStringLiteral("Diário")};
    return l;
}

// The letter's index picks the text: "Q" is at index 2, which gives "Quinzenal". The match is
// case-sensitive, and the index is tested first because an unknown letter yields -1, which at()
// must not receive.
QString DescricaoPeriodicidade(const QString &Letra)
{
    const qsizetype i = Periodicidades().indexOf(Letra);
    return i < 0 ? QString() : TextosPeriodicidade().at(i);
}

// The order carries meaning: a day's number is its index plus 1, as in the arrays of
// ListaVinculos.
const QStringList &DiasSemana()
{
    static const QStringList l{QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                               QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                               QStringLiteral("Sábado")};
    return l;
}

// "Quarta" is at index 3 and gives 4. The comparison is exact, so a name in other case or without
// its accent gives no number.
std::optional<int> DiaDaSemana(const QString &Nome)
{
    const qsizetype i = DiasSemana().indexOf(Nome);
    if (i < 0)
        return std::nullopt;
    return int(i) + 1;
}

DiasMantidos DiasDaPeriodicidade(const QString &Letra)
{
    if (Letra == QLatin1String("S") || Letra == QLatin1String("Q"))
        return {true, false, false};
    if (Letra == QLatin1String("B"))
        return {true, true, false};
    if (Letra == QLatin1String("M"))
        return {false, false, true};
    // Reached by "D", but also by an empty or unknown letter, so LimpaDiasNaoUsados blanks all
    // three days for those too.
    return {};
}

// Copies in one direction only, from name to number. It does not switch the row into edit state,
// as LimpaDiasNaoUsados does, so that is left to the caller.
void AplicaDiasPelosNomes(DataSet &Vinculo)
{
    const std::pair<const char *, const char *> pares[] = {{"DESC_DIA_VISITA", "DIA_VISITA"},
                                                          {"DESC_DIA_VISITA2", "DIA_VISITA2"}};
    for (const auto &[nome, numero] : pares)
        if (const std::optional<int> dia = DiaDaSemana(Vinculo.FieldByName(QLatin1String(nome)).AsString()))
            Vinculo.FieldByName(QLatin1String(numero)).SetAsInteger(*dia);
}

// Works in two steps: first the row in memory, then an UPDATE with what the row now holds. With
// periodicity "S" and the days 2, 5 and 10, the row keeps 2 and loses the other two, and the table
// receives 2, NULL, NULL. The kept day is written as well, so a value just edited reaches the
// table before the row is posted.
void LimpaDiasNaoUsados(DataSet &Vinculo)
{
    // A row already being edited or inserted stays in its state; Edit is called only for the other
    // states, before the first field is cleared.
    if (Vinculo.State() != DataSetState::Edit && Vinculo.State() != DataSetState::Insert)
        Vinculo.Edit();
    const DiasMantidos m = DiasDaPeriodicidade(Vinculo.FieldByName(QStringLiteral("PERIODICIDADE_VISITA")).AsString());
    const std::pair<const char *, bool> dias[] = {{"DIA_VISITA", m.DiaVisita}, {"DIA_VISITA2", m.DiaVisita2},
                                                  {"DIA_MES_VISITA", m.DiaMes}};
    for (const auto &[coluna, mantem] : dias)
        if (!mantem) {
            Vinculo.FieldByName(QLatin1String(coluna)).Clear();
            // The weekday's name goes together with its number; if it stayed, AplicaDiasPelosNomes
            // would restore the number from it. DIA_MES_VISITA has no name column, hence the null
            // pointer that skips this step.
            if (const char *nome = QLatin1String(coluna) == QLatin1String("DIA_VISITA")    ? "DESC_DIA_VISITA"
                                   : QLatin1String(coluna) == QLatin1String("DIA_VISITA2") ? "DESC_DIA_VISITA2"
                                                                                         : nullptr)
                Vinculo.FieldByName(QLatin1String(nome)).Clear();
        }
    // The stored link at once (a new one is written whole by its post).
    executa(R"(UPDATE /*PRG#4358*/ KAVRO_FIN.CLIENTE_REPRESENTANTE
   SET DIA_VISITA = CAST(:DIA_VISITA AS NUMERIC),
       DIA_VISITA2 = CAST(:DIA_VISITA2 AS NUMERIC),
       DIA_MES_VISITA = CAST(:DIA_MES_VISITA AS NUMERIC)
 WHERE ID_CLIENTE_REPRESENTANTE = :ID_CLIENTE_REPRESENTANTE)",
            {{"DIA_VISITA", texto(Vinculo.FieldByName(QStringLiteral("DIA_VISITA")))},
             {"DIA_VISITA2", texto(Vinculo.FieldByName(QStringLiteral("DIA_VISITA2")))},
             {"DIA_MES_VISITA", texto(Vinculo.FieldByName(QStringLiteral("DIA_MES_VISITA")))},
             {"ID_CLIENTE_REPRESENTANTE", Vinculo.FieldByName(QStringLiteral("ID_CLIENTE_REPRESENTANTE")).Value()}});
}

// COALESCE separates two cases: an agent that serves the region but has no trade name gives an
// empty string, while null is left to mean that no row matched.
Variant FantasiaDoAgenteNaRegiao(const Variant &Regiao, const Variant &Agente)
{
    return ValorSQL(R"(SELECT /*PRG#4358*/ COALESCE(R.NOME_FANTASIA, '')
  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR
  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE
 WHERE RR.SEQUENCIAL_REGIAO_REPRESENTANT > 0
   AND RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO
   AND RR.CODIGO_REPRESENTANTE = :AGENTE)",
                 {{"REGIAO", Regiao}, {"AGENTE", Agente}});
}

// The highest ID_HISTORICO_BLOQUEIO counts as the latest entry, so a block followed by an entry of
// another type no longer blocks.
bool AgenteBloqueado(const Variant &Agente)
{
    return ValorSQL(R"(SELECT /*PRG#4358*/ TIPO
  FROM KAVRO_FIN.HIST_BLOQUEIO_REPRESENTANTE
 WHERE CODIGO_REPRESENTANTE = :AGENTE
 ORDER BY ID_HISTORICO_BLOQUEIO DESC
 LIMIT 1)",
                 {{"AGENTE", Agente}})
               .toString()
           == QLatin1String("B");
}

// The test for a null DATA_EXCLUSAO protects the first stamp: removing the same link twice changes
// no row the second time and keeps the original user and time.
void RemoveVinculo(const Variant &IdVinculo, const QString &Usuario)
{
    ScopedSavepoint ponto(banco(), QStringLiteral("remove_agente"));
    executa(R"(UPDATE /*PRG#4358*/ KAVRO_FIN.CLIENTE_REPRESENTANTE
   SET DATA_EXCLUSAO = LOCALTIMESTAMP(0),
       USUARIO_EXCLUSAO = :USUARIO
 WHERE ID_CLIENTE_REPRESENTANTE = :ID
   AND DATA_EXCLUSAO IS NULL)",
            {{"USUARIO", Usuario}, {"ID", IdVinculo}});
    ponto.Release();
}

// When several removed links match, the lowest key comes first. Active links are left out, so a
// null result does not prove that the pair has no link; PossuiVinculo answers that.
Variant VinculoRemovido(const Variant &Cliente, const Variant &Agente)
{
    return ValorSQL(R"(SELECT /*PRG#4358*/ ID_CLIENTE_REPRESENTANTE
  FROM KAVRO_FIN.CLIENTE_REPRESENTANTE
 WHERE CODIGO_CLIENTE = :CLIENTE
   AND CODIGO_REPRESENTANTE = :AGENTE
   AND DATA_EXCLUSAO IS NOT NULL
 ORDER BY ID_CLIENTE_REPRESENTANTE)",
                 {{"CLIENTE", Cliente}, {"AGENTE", Agente}});
}

// With no removed link the second half is not evaluated, so nothing is written and the result is
// false.
bool ReativaVinculo(const Variant &Cliente, const Variant &Agente)
{
    const Variant id = VinculoRemovido(Cliente, Agente);
    return !id.isNull() && ReativaVinculoPorId(id);
}

bool ReativaVinculoPorId(const Variant &IdVinculo)
{
    ScopedSavepoint ponto(banco(), QStringLiteral("reativa_agente"));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral(R"(UPDATE /*PRG#4358*/ KAVRO_FIN.CLIENTE_REPRESENTANTE
   SET DATA_EXCLUSAO = NULL,
       USUARIO_EXCLUSAO = NULL
 WHERE ID_CLIENTE_REPRESENTANTE = :ID
   AND DATA_EXCLUSAO IS NOT NULL)"));
    q.ParamByName(QStringLiteral("ID")).SetValue(IdVinculo);
    q.ExecSQL();
    ponto.Release();
    // The WHERE clause accepts only a stamped row, so an active link or an unknown key affects 0
    // rows and gives false.
    return q.RowsAffected() > 0;
}

// Same rule as the first condition of ClienteElegivel, which repeats it in SQL for the bulk
// insert; the two must change together.
bool ClienteBloqueado(const Variant &Cliente)
{
    return ValorSQL(R"(SELECT /* PRG #4379 */ TIPO
  FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE
 WHERE CODIGO_CLIENTE = :CLIENTE
 ORDER BY ID_HISTORICO_BLOQUEIO DESC
 LIMIT 1)",
                    {{"CLIENTE", Cliente}})
               .toString()
           == QLatin1String("B");
}

// DATA_EXCLUSAO is deliberately absent from the WHERE clause: a removed link counts, because it is
// to be revived by ReativaVinculo and not doubled by a new row.
bool PossuiVinculo(const Variant &Cliente, const Variant &Agente)
{
    return !ValorSQL(R"(SELECT /* PRG #4379 */ 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE
 WHERE CODIGO_CLIENTE = :CLIENTE AND CODIGO_REPRESENTANTE = :AGENTE)",
                     {{"CLIENTE", Cliente}, {"AGENTE", Agente}})
                .isNull();
}

// The join compares region keys, so a customer with no region matches nothing and gives false.
bool ClienteNasRegioesDoAgente(const Variant &Cliente, const Variant &Agente)
{
    return !ValorSQL(R"(SELECT /* PRG #4379 */ 1
  FROM KAVRO_FIN.CLIENTE C
  JOIN KAVRO_FIN.REGIAO_REPRESENTANTE RR ON RR.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA
 WHERE C.CODIGO_CLIENTE = :CLIENTE
   AND RR.CODIGO_REPRESENTANTE = :AGENTE
   AND RR.SEQUENCIAL_REGIAO_REPRESENTANT > 0)",
                     {{"CLIENTE", Cliente}, {"AGENTE", Agente}})
                .isNull();
}

// A single INSERT ... SELECT chooses and writes the customers, so no list passes through the
// program. Customers whose link to the agent was removed are skipped and stay removed; reviving
// them is a separate call.
int VinculaClientes(const Variant &Agente, const Variant &Regiao, const Variant &Setor, const Variant &OutroAgente)
{
    QString sql = QStringLiteral(R"(INSERT /* PRG #4379 */ INTO KAVRO_FIN.CLIENTE_REPRESENTANTE
       (ID_CLIENTE_REPRESENTANTE, CODIGO_CLIENTE, CODIGO_REPRESENTANTE)
SELECT NEXTVAL('KAVRO_FIN.SQ_CLIENTE_REPRESENTANTE'), C.CODIGO_CLIENTE, :AGENTE
  FROM KAVRO_FIN.CLIENTE C
 WHERE )") + QString::fromUtf8(ClienteElegivel);
    // The extra condition brings the parameter OUTRO into the text, which is why the binding below
    // repeats the same test.
    if (!OutroAgente.isNull())
        sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE O
                WHERE O.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                  AND O.CODIGO_REPRESENTANTE = :OUTRO))");
    sql += QStringLiteral("\n ORDER BY C.CODIGO_CLIENTE");
    ScopedSavepoint ponto(banco(), QStringLiteral("vincula_clientes"));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.ParamByName(QStringLiteral("AGENTE")).SetValue(Agente);
    // Null becomes 0, the value the SQL reads as no restriction. A bound null would make both
    // comparisons unknown and select no customer at all.
    q.ParamByName(QStringLiteral("REGIAO")).SetValue(Regiao.isNull() ? Variant(0) : Regiao);
    q.ParamByName(QStringLiteral("SETOR")).SetValue(Setor.isNull() ? Variant(0) : Setor);
    if (!OutroAgente.isNull())
        q.ParamByName(QStringLiteral("OUTRO")).SetValue(OutroAgente);
    q.ExecSQL();
    ponto.Release();
    return q.RowsAffected();
}

// Leaves the visit plan and the stamp columns out of the insert. ClienteBloqueado, PossuiVinculo
// and ClienteNasRegioesDoAgente are the matching questions for a caller to ask first.
void VinculaCliente(const Variant &Cliente, const Variant &Agente)
{
    ScopedSavepoint ponto(banco(), QStringLiteral("vincula_cliente"));
    executa(R"(INSERT /* PRG #4379 */ INTO KAVRO_FIN.CLIENTE_REPRESENTANTE
       (ID_CLIENTE_REPRESENTANTE, CODIGO_CLIENTE, CODIGO_REPRESENTANTE)
VALUES (NEXTVAL('KAVRO_FIN.SQ_CLIENTE_REPRESENTANTE'), :CLIENTE, :AGENTE))",
            {{"CLIENTE", Cliente}, {"AGENTE", Agente}});
    ponto.Release();
}

} // namespace AgentesCliente
