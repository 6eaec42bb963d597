/*
 * Supplies the parts a list window needs to filter its query: which optional blocks to switch on,
 * which operator to write and how to bind the typed text. The text goes through
 * PreparaTextoPesquisa and then AtribuiParametroPesquisa, while the operator reaches the statement
 * through AplicaOperadorPesquisa or CondicaoParametroPesquisa, which both check it against
 * OperadoresPesquisa first. The same operator must be used for text and statement, since the
 * wrapping ones need both the "%" and LIKE. The remaining functions open a list on one title and
 * keep the company box in step with its query.
 */
#include "foundation/PesquisaLista.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QRegularExpression>
#include <QSignalBlocker>

QStringList BlocosSituacao(const QString &Aberto, const QString &Liquidado, const QString &Vencido)
{
    // The key holds the three flags in the order open, settled, overdue, so "SNN" means only open
    // titles. "SSS" matches no case and adds no status restriction.
    const QString chave = Aberto + Liquidado + Vencido;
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

QString BlocoPesquisa(int Item) { return QStringLiteral("CRITERIO-%1").arg(Item, 2, 10, QLatin1Char('0')); }

QStringList BlocosComPesquisa(QStringList Proprios, int NumeroCampos)
{
    for (int i = 0; i < NumeroCampos; ++i)
        Proprios << BlocoPesquisa(i);
    return Proprios;
}

void AcrescentaBlocosFiltro(QStringList &Blocos, double Chave, const QString &Aberto, const QString &Liquidado,
                            const QString &Vencido, int ItemPesquisa)
{
    if (Chave != 0)
        Blocos << QStringLiteral("CRITERIO-01");
    else
        Blocos << BlocosSituacao(Aberto, Liquidado, Vencido);
    // Search item 1 has the same block name as the key, "CRITERIO-01", so the check keeps it from
    // being listed twice. A negative item means no search.
    if (ItemPesquisa >= 0 && !Blocos.contains(BlocoPesquisa(ItemPesquisa)))
        Blocos << BlocoPesquisa(ItemPesquisa);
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

const QStringList &OperadoresComparacao()
{
    // Drops the first three entries, the wrapping operators, so it depends on their staying at the
    // front of OperadoresPesquisa.
    static const QStringList operadores = OperadoresPesquisa().mid(3);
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
    // Trimming comes before wrapping, as blanks inside the "%" would become part of the pattern: "
    // abc " with "Contendo" and upper case gives "%ABC%". Empty text gives "%%".
    t = t.trimmed();
    if (Operador == QLatin1String("Contendo"))
        return QLatin1Char('%') + t + QLatin1Char('%');
    if (Operador == QLatin1String("Iniciado"))
        return t + QLatin1Char('%');
    if (Operador == QLatin1String("Finalizado"))
        return QLatin1Char('%') + t;
    return t;
}

QString AplicaOperadorPesquisa(const QString &Sql, const QString &Bloco, const QString &Operador,
                               const QString &Marcador)
{
    // The operator is written into the statement: only the list's own.
    if (!OperadoresPesquisa().contains(Operador))
        throw Exception(QStringLiteral("Operador de pesquisa inválido: %1").arg(Operador));
    // Start from the statement's original text each time: once "=" has become LIKE, a second call
    // with the default marker finds nothing to replace on that line.
    const QString novo = envolve(Operador) ? QStringLiteral("LIKE") : Operador;
    QStringList linhas = Sql.split(QLatin1Char('\n'));
    for (QString &linha : linhas)
        if (linha.contains(Bloco))
            linha = SubstituiTexto(linha, Marcador, novo);
    return linhas.join(QLatin1Char('\n'));
}

void AtribuiParametroPesquisa(Param &P, TipoPesquisa Tipo, const QString &Texto)
{
    switch (Tipo) {
    case TipoPesquisa::Texto:
        P.SetAsString(Texto);
        break;
    case TipoPesquisa::Numero:
        P.SetAsFloat(StrToFloat(Texto));
        break;
    case TipoPesquisa::Data:
        P.SetAsDate(StrToDate(Texto));
        break;
    case TipoPesquisa::NumeroOuZero: {
        double v = 0;
        // Text that is not a number binds 0 instead of raising the conversion error of the Numero
        // case.
        P.SetAsFloat(TryStrToFloat(Texto, v) ? v : 0);
        break;
    }
    }
}

TipoPesquisa TipoParametroPesquisa(TipoPesquisa Tipo, const QString &Operador, bool Maiusculas)
{
    // Must agree with CondicaoParametroPesquisa: where that compares the column as text, the bind
    // has to be text too.
    return envolve(Operador) || Maiusculas ? TipoPesquisa::Texto : Tipo;
}

QString CondicaoParametroPesquisa(const QString &Coluna, TipoPesquisa Tipo, const QString &Operador,
                                  const QString &Parametro, bool Maiusculas)
{
    // Accepts a plain name or one with a single qualifier, such as T.VALOR; expressions and blanks
    // are refused. The parameter name must pass the same pattern.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (!nome.match(Coluna).hasMatch() || !nome.match(Parametro).hasMatch())
        throw Exception(QStringLiteral("Coluna de pesquisa inválida: %1").arg(Coluna));
    if (!OperadoresPesquisa().contains(Operador))
        throw Exception(QStringLiteral("Operador de pesquisa inválido: %1").arg(Operador));
    QString coluna = Coluna;
    // A date column T.DATA with "Contendo" becomes "TO_CHAR(T.DATA, 'DD/MM/YYYY') LIKE :P", and a
    // number is cast to VARCHAR instead. A text column needs no conversion.
    if (Tipo != TipoPesquisa::Texto && TipoParametroPesquisa(Tipo, Operador, Maiusculas) == TipoPesquisa::Texto)
        coluna = Tipo == TipoPesquisa::Data ? QStringLiteral("TO_CHAR(%1, 'DD/MM/YYYY')").arg(Coluna)
                                            : QStringLiteral("CAST(%1 AS VARCHAR)").arg(Coluna);
    // Only the column is upper-cased here; the caller must prepare the text with
    // CaixaPesquisa::Maiusculas for the two to match.
    if (Maiusculas)
        coluna = QStringLiteral("UPPER(%1)").arg(coluna);
    return QStringLiteral("%1 %2 :%3").arg(coluna, envolve(Operador) ? QStringLiteral("LIKE") : Operador, Parametro);
}

bool AbreListaNoTitulo(Query &Lista, int Empresa, qint64 Chave, const QString &Especie)
{
    Lista.Close();
    Lista.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(Empresa);
    Lista.ParamByName(QStringLiteral("CHAVE")).SetAsLargeInt(Chave);
    // All three status flags are on, so the title's status does not keep it out of the list.
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        Lista.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    Lista.Open();
    // The list stays open on both outcomes; a key of 0 or less is refused even when rows came
    // back.
    if (Chave > 0 && !Lista.IsEmpty())
        return true;
    Dialogs::MessageDlg(QStringLiteral("O título %1 %2 não está entre os títulos que você pode consultar.").arg(Especie).arg(Chave),
                        MsgDlgType::Information, mbOK);
    return false;
}

void PreencheEmpresas(Query &Empresas, ComboBox &Caixa)
{
    // Reading the names moves the cursor, so the current row is saved here and restored before
    // RecNo is used to choose the item.
    const Bookmark atual = Empresas.GetBookmark();
    QStringList nomes;
    Empresas.DisableControls();
    for (Empresas.First(); !Empresas.Eof(); Empresas.Next())
        nomes << Empresas.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString();
    Empresas.GotoBookmark(atual);
    Empresas.EnableControls();
    // Refilling the box would otherwise emit change signals as if the user had chosen a company.
    const QSignalBlocker bloqueio(&Caixa);
    Caixa.clear();
    Caixa.addItems(nomes);
    // Items are added in record order and RecNo counts from 1, so record 3 is item 2.
    Caixa.SetItemIndex(Empresas.RecNo() - 1);
}

void SelecionaEmpresa(Query &Empresas, ComboBox &Caixa, double Codigo)
{
    // Relies on the box holding the query's rows in the same order, as PreencheEmpresas leaves it.
    // An unknown code leaves the box's choice unchanged.
    if (Empresas.Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(Codigo))) {
        const QSignalBlocker bloqueio(&Caixa);
        Caixa.SetItemIndex(Empresas.RecNo() - 1);
    }
}
