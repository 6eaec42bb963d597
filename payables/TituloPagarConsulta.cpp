/*
 * Decides which optional blocks of the payables list query are used and which fields can be
 * searched. The field table drives both the number of search blocks and the meaning of the chosen
 * item.
 */
#include "payables/TituloPagarConsulta.h"


const QStringList &BlocosTituloPagar()
{
    static const QStringList blocos = BlocosComPesquisa(
        {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B"), QStringLiteral("CRITERIO-C"),
         QStringLiteral("CRITERIO-D"), QStringLiteral("CRITERIO-F"), QStringLiteral("CRITERIO-U"),
         QStringLiteral("CRITERIO-U2"), QStringLiteral("CRITERIO-E"), QStringLiteral("CRITERIO-R")},
        int(CamposPesquisa().size()));
    return blocos;
}

// With a default filter, CRITERIO-U2 is the only block added before the status and search helper
// runs.
QStringList BlocosAtivos(const FiltroTituloPagar &F)
{
    QStringList blocos;
    if (F.SomenteTitulosProprios)
        blocos << QStringLiteral("CRITERIO-U");
    blocos << QStringLiteral("CRITERIO-U2");
    if (F.Empresa != 0)
        blocos << QStringLiteral("CRITERIO-E");
    // Only the value 1 switches this block on; other numbers count as off.
    if (F.RetornoPagfor == 1)
        blocos << QStringLiteral("CRITERIO-R");
    AcrescentaBlocosFiltro(blocos, F.Chave, F.Aberto, F.Liquidado, F.Vencido, F.ItemPesquisa);
    return blocos;
}

// A field's position is its item number and its search block: Valor, the tenth entry, is item 9
// and block CRITERIO-09. Inserting or reordering entries therefore has to go together with the
// blocks in the query text.
const std::vector<CampoPesquisa> &CamposPesquisa()
{
    using T = TipoPesquisa;
    static const std::vector<CampoPesquisa> campos = {
        {"Numero_Titulo", "NUMERO_TITULO", T::Texto},
        {"Sequencial_Titulo_Pagar", "CHAVE", T::Numero},
        {"Codigo_Especie", "CODIGO_ESPECIE", T::Texto},
        {"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", T::Texto},
        {"Favorecido", "FAVORECIDO", T::Texto},
        {"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", T::Texto},
        {"Data_Emissao", "DATA_EMISSAO", T::Data},
        {"Data_Vencimento", "DATA_VENCIMENTO", T::Data},
        {"Data_Baixa", "DATA_BAIXA", T::Data},
        {"Valor", "VALOR", T::Numero},
        {"Código Fornecedor", "CODIGO_FORNECEDOR", T::Texto},
        {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", T::Texto},
        {"No. Referência Frigorifico", "NUMERO_REFERENCIA_FRIGORIFICO", T::Texto},
        {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", T::Texto},
    };
    return campos;
}
