#include "entities/core/AgentesCliente.h"

#include "foundation/ConsultaSQL.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"


namespace AgentesCliente {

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

const char *const AgentesDaRegiao = R"(SELECT /*PRG#4358*/ R.CODIGO_REPRESENTANTE "Código",
       R.NOME_FANTASIA "Fantasia",
       R.CGC_CPF "CPF/CNPJ"
  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR
  JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA
  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE
 WHERE RR.SEQUENCIAL_REGIAO_REPRESENTANT > 0
   AND RR.SEQUENCIAL_REGIAO_VENDA = %1)";

namespace {

Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

void executa(const char *sql, BindsSQL binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, v] : binds)
        q.ParamByName(QLatin1String(nome)).SetValue(v);
    q.ExecSQL();
}

Variant texto(const Field &f)
{
    return f.IsNull() ? Variant() : Variant(f.AsString());
}

} // namespace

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

QString DescricaoPeriodicidade(const QString &Letra)
{
    const qsizetype i = Periodicidades().indexOf(Letra);
    return i < 0 ? QString() : TextosPeriodicidade().at(i);
}

const QStringList &DiasSemana()
{
    static const QStringList l{QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                               QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                               QStringLiteral("Sábado")};
    return l;
}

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
    return {};
}

void AplicaDiasPelosNomes(DataSet &Vinculo)
{
    const std::pair<const char *, const char *> pares[] = {{"DESC_DIA_VISITA", "DIA_VISITA"},
                                                          {"DESC_DIA_VISITA2", "DIA_VISITA2"}};
    for (const auto &[nome, numero] : pares)
        if (const std::optional<int> dia = DiaDaSemana(Vinculo.FieldByName(QLatin1String(nome)).AsString()))
            Vinculo.FieldByName(QLatin1String(numero)).SetAsInteger(*dia);
}

void LimpaDiasNaoUsados(DataSet &Vinculo)
{
    if (Vinculo.State() != DataSetState::Edit && Vinculo.State() != DataSetState::Insert)
        Vinculo.Edit();
    const DiasMantidos m = DiasDaPeriodicidade(Vinculo.FieldByName(QStringLiteral("PERIODICIDADE_VISITA")).AsString());
    const std::pair<const char *, bool> dias[] = {{"DIA_VISITA", m.DiaVisita}, {"DIA_VISITA2", m.DiaVisita2},
                                                  {"DIA_MES_VISITA", m.DiaMes}};
    for (const auto &[coluna, mantem] : dias)
        if (!mantem) {
            Vinculo.FieldByName(QLatin1String(coluna)).Clear();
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

bool ReativaVinculo(const Variant &Cliente, const Variant &Agente)
{
    const Variant id = VinculoRemovido(Cliente, Agente);
    if (id.isNull())
        return false;
    ScopedSavepoint ponto(banco(), QStringLiteral("reativa_agente"));
    executa(R"(UPDATE /*PRG#4358*/ KAVRO_FIN.CLIENTE_REPRESENTANTE
   SET DATA_EXCLUSAO = NULL,
       USUARIO_EXCLUSAO = NULL
 WHERE ID_CLIENTE_REPRESENTANTE = :ID
   AND DATA_EXCLUSAO IS NOT NULL)",
            {{"ID", id}});
    ponto.Release();
    return true;
}

} // namespace AgentesCliente
