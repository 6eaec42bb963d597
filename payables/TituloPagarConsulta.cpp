#include "payables/TituloPagarConsulta.h"

#include "foundation/U_KAVRO.h"
#include "platform/types/Exception.h"

const QStringList &BlocosTituloPagar()
{
    static const QStringList blocos = [] {
        QStringList b{QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B"), QStringLiteral("CRITERIO-C"),
                      QStringLiteral("CRITERIO-D"), QStringLiteral("CRITERIO-F"), QStringLiteral("CRITERIO-U"),
                      QStringLiteral("CRITERIO-U2"), QStringLiteral("CRITERIO-E"), QStringLiteral("CRITERIO-R")};
        for (int i = 0; i < int(CamposPesquisa().size()); ++i)
            b << BlocoPesquisa(i);
        return b;
    }();
    return blocos;
}

QString BlocoPesquisa(int Item) { return QStringLiteral("CRITERIO-%1").arg(Item, 2, 10, QLatin1Char('0')); }

namespace {

// The status blocks of a flag combination ('S'/'N' for open, settled, overdue).
QStringList blocosSituacao(const QString &aberto, const QString &liquidado, const QString &vencido)
{
    const QString chave = aberto + liquidado + vencido;
    if (chave == QLatin1String("SNN"))
        return {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B")};
    if (chave == QLatin1String("SSN"))
        return {QStringLiteral("CRITERIO-F")};
    if (chave == QLatin1String("SNS"))
        return {QStringLiteral("CRITERIO-A")};
    if (chave == QLatin1String("NSN"))
        return {QStringLiteral("CRITERIO-D")};
    if (chave == QLatin1String("NSS"))
        return {QStringLiteral("CRITERIO-C")};
    if (chave == QLatin1String("NNS"))
        return {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-C")};
    return {};
}

} // namespace

QStringList BlocosAtivos(const FiltroTituloPagar &F)
{
    QStringList blocos;
    if (F.SomenteTitulosProprios)
        blocos << QStringLiteral("CRITERIO-U");
    blocos << QStringLiteral("CRITERIO-U2");
    if (F.Empresa != 0)
        blocos << QStringLiteral("CRITERIO-E");
    if (F.RetornoPagfor == 1)
        blocos << QStringLiteral("CRITERIO-R");
    if (F.Chave != 0)
        blocos << QStringLiteral("CRITERIO-01");
    else
        blocos << blocosSituacao(F.Aberto, F.Liquidado, F.Vencido);
    if (F.ItemPesquisa >= 0 && !blocos.contains(BlocoPesquisa(F.ItemPesquisa)))
        blocos << BlocoPesquisa(F.ItemPesquisa);
    return blocos;
}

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

const QStringList &OperadoresPesquisa()
{
    static const QStringList operadores{QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                                        QStringLiteral("Finalizado"), QStringLiteral("="),
                                        QStringLiteral("<"), QStringLiteral("<="),
                                        QStringLiteral(">"), QStringLiteral(">="),
                                        QStringLiteral("<>")};
    return operadores;
}

namespace {

// The operators that compare with LIKE and a wrapped text.
bool envolve(const QString &operador)
{
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
           operador == QLatin1String("Finalizado");
}

} // namespace

QString PreparaTextoPesquisa(const QString &Texto, CaixaPesquisa Caixa, const QString &Operador)
{
    QString t = Caixa == CaixaPesquisa::Maiusculas   ? Texto.toUpper()
                : Caixa == CaixaPesquisa::Minusculas ? Texto.toLower()
                                                     : Texto;
    t = t.trimmed();
    if (Operador == QLatin1String("Contendo"))
        return QLatin1Char('%') + t + QLatin1Char('%');
    if (Operador == QLatin1String("Iniciado"))
        return t + QLatin1Char('%');
    if (Operador == QLatin1String("Finalizado"))
        return QLatin1Char('%') + t;
    return t;
}

QString AplicaOperadorPesquisa(const QString &Sql, const QString &Bloco, const QString &Operador)
{
    // The operator is written into the statement: only the list's own.
    if (!OperadoresPesquisa().contains(Operador))
        throw Exception(QStringLiteral("Operador de pesquisa inválido: %1").arg(Operador));
    const QString novo = envolve(Operador) ? QStringLiteral("LIKE") : Operador;
    QStringList linhas = Sql.split(QLatin1Char('\n'));
    for (QString &linha : linhas)
        if (linha.contains(Bloco))
            linha = SubstituiTexto(linha, QStringLiteral("="), novo);
    return linhas.join(QLatin1Char('\n'));
}
