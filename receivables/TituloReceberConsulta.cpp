/*
 * Prepares the receivables list query: which optional blocks are switched on, which operators a
 * search field offers and how the grid's sort enters the text. The position of a field in
 * CamposPesquisaReceber is its item number, and the other functions build on that order and on the
 * list's size. Sorting takes two steps: ListaOrdenacao builds the column list and AplicaOrdenacao
 * writes it into the SQL.
 */
#include "receivables/TituloReceberConsulta.h"

#include "foundation/U_KAVRO.h"

namespace {

// A comment to the database, so a text in which it was not replaced still runs.
const QString Marcador = QStringLiteral("/*ORDENACAO*/");

} // namespace

const std::vector<CampoPesquisa> &CamposPesquisaReceber()
{
    using T = TipoPesquisa;
    // New fields belong at the end: inserting one in the middle shifts the item numbers after it.
    static const std::vector<CampoPesquisa> campos = {
        {"Numero Titulo", "NUMERO_TITULO", T::Texto},
        {"Chave", "CHAVE", T::Numero},
        {"Codigo Especie", "CODIGO_ESPECIE", T::Texto},
        {"Numero Titulo Banco", "NUMERO_TITULO_BANCO", T::Texto},
        {"Favorecido", "FAVORECIDO", T::Texto},
        {"Nome Fantasia Cliente", "NOME_FANTAZIA", T::Texto},
        {"Nota Saida", "nota_saida", T::Numero},
        {"Data Emissao", "DATA_EMISSAO", T::Data},
        {"Data Vencimento", "DATA_VENCIMENTO", T::Data},
        {"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", T::Data},
        {"Data Baixa", "DATA_BAIXA", T::Data},
        {"Valor", "VALOR", T::Numero},
        {"Agente", "AGENTE", T::Texto},
        {"Conta Contabil - Empenho", "EMPENHO", T::Texto},
        {"Borderô", "BORDERO", T::NumeroOuZero},
        {"Código Cliente", "CODIGO_CLIENTE", T::Texto},
        {"Invoice", "NUMERO_INVOICE", T::Texto},
        {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", T::NumeroOuZero},
        {"No. Referência Frigorífico", "NUMERO_REFERENCIA_FRIGORIFICO", T::Texto},
        {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", T::Texto},
    };
    return campos;
}

const QStringList &BlocosTituloReceber()
{
    static const QStringList blocos = BlocosComPesquisa(
        {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B"), QStringLiteral("CRITERIO-C"),
         QStringLiteral("CRITERIO-D"), QStringLiteral("CRITERIO-F"), QStringLiteral("CRITERIO-U"),
         QStringLiteral("CRITERIO-E")},
        int(CamposPesquisaReceber().size()));
    return blocos;
}

QStringList BlocosAtivos(const FiltroTituloReceber &F)
{
    QStringList blocos;
    if (F.SomenteTitulosDoUsuario)
        blocos << QStringLiteral("CRITERIO-U");
    // Company 0 means no company filter, and the block stays off.
    if (F.Empresa != 0)
        blocos << QStringLiteral("CRITERIO-E");
    AcrescentaBlocosFiltro(blocos, F.Chave, F.Aberto, F.Liquidado, F.Vencido, F.ItemPesquisa);
    return blocos;
}

const QStringList &OperadoresDoCampo(int Item)
{
    // The range is tested before the list is indexed, because item -1 (no search) is legal and
    // gets the text operators.
    if (Item < 0 || Item >= int(CamposPesquisaReceber().size()) ||
        CamposPesquisaReceber()[size_t(Item)].Tipo == TipoPesquisa::Texto)
        return OperadoresPesquisa();
    return OperadoresComparacao();
}

CaixasSituacao CorrigeCaixasSituacao(CaixasSituacao C, CaixaClicada Clicada)
{
    // A click on "Abertos" cannot bring back the box just cleared, hence the other choice.
    if (!C.Abertos && !C.Liquidados && !C.Vencidos) {
        if (Clicada == CaixaClicada::Abertos)
            C.Liquidados = true;
        else
            C.Abertos = true;
    }
    return C;
}

QString ListaOrdenacao(const QList<ColunaOrdenada> &Colunas)
{
    QStringList itens;
    // No columns give an empty string, which AplicaOrdenacao takes as "no sort".
    for (const ColunaOrdenada &c : Colunas)
        itens << c.Campo + (c.Descendente ? QStringLiteral(" DESC ") : QStringLiteral(" ASC"));
    return itens.join(QLatin1Char(','));
}

QString AplicaOrdenacao(const QString &Sql, const QString &Lista)
{
    QString texto = Sql;
    if (!texto.contains(Marcador)) {
        // The cut is made at the first ORDER BY found, so a text with one inside a subquery has to
        // carry the marker itself.
        const int ordem = texto.indexOf(QStringLiteral("ORDER BY"), 0, Qt::CaseInsensitive);
        if (ordem >= 0)
            texto.truncate(ordem);
        texto += QStringLiteral("\n\n") + Marcador;
    }
    // With an empty list the marker stays in the text, where a later call can still replace it.
    if (!Lista.isEmpty())
        texto = SubstituiTexto(texto, Marcador, QStringLiteral(" ORDER BY ") + Lista);
    return texto;
}
