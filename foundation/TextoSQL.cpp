#include "foundation/TextoSQL.h"

#include "platform/types/Format.h"

#include <QRegularExpression>

#include <algorithm>

QString NomeEntreAspas(const QString &campo)
{
    QString q = campo;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

int UltimaLinhaMarcador(const QStringList &sql, const QString &marcador)
{
    int k = 0;
    for (int i = 0; i < sql.size(); ++i)
        if (sql[i].contains(marcador))
            k = i;
    return k;
}

QStringList OrdenaPorMarcadores(QStringList sql, const QString &campo, RegraMarcadorWhere regra, const QString &sufixo)
{
    const int k = UltimaLinhaMarcador(sql, MarcadorOrderBy);
    const bool temWhere = sql.join(QLatin1Char('\n')).contains(MarcadorWhere);
    if (k > 0)
        sql.erase(sql.begin() + k, sql.end());
    const bool addWhere = regra == RegraMarcadorWhere::SemOrderBy ? k == 0 : !temWhere;
    if (addWhere)
        sql << MarcadorWhere;
    sql << MarcadorOrderBy << QStringLiteral("ORDER BY ") + NomeEntreAspas(campo) + sufixo;
    return sql;
}

QStringList LinhasDoTexto(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.isEmpty())
        return {};
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

QStringList OrdenaTextoPorColuna(const QString &sql, const QString &campo, const QString &sufixo)
{
    const int p = sql.indexOf(MarcadorOrderBy);
    QStringList linhas = p >= 0 ? LinhasDoTexto(sql.left(p))
                                : LinhasDoTexto(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") X"));
    linhas << MarcadorOrderBy << QStringLiteral("ORDER BY ") + NomeEntreAspas(campo) + sufixo;
    return linhas;
}

QString DirecaoAlternada(const QString &sql, const QString &campo)
{
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    if (sql.contains(QStringLiteral("ORDER BY ") + NomeEntreAspas(campo) + asc))
        return QStringLiteral(" DESC /* ORDER DESC */");
    return asc;
}

int ColunaDaLista(const QStringList &colunas, const QString &nome)
{
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LiteralTexto(const QString &valor)
{
    QString v = valor;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

namespace {

// Lower case of the letters a to z only (positions stay where they were).
QString minusculasAZ(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}

QString semQuebraFinal(QString t)
{
    if (t.endsWith(QStringLiteral("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

bool identificadorSimples(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re.match(nome).hasMatch();
}

} // namespace

QString AlternaOrdemTexto(const QString &sql, const QString &campo)
{
    const QString t = semQuebraFinal(sql);
    const QString baixa = minusculasAZ(t);
    const qsizetype a = baixa.indexOf(QStringLiteral("where"));
    const qsizetype b = baixa.indexOf(QStringLiteral("order by"));
    QString condicao, ordem, base = t;
    if (a >= 0 && b < 0) {
        condicao = t.mid(a + 6);
        base = t.left(a);
    } else if (b >= 0 && a < 0) {
        ordem = t.mid(b + 9);
        base = t.left(b);
    } else if (a >= 0 && b >= 0) {
        condicao = t.mid(a + 6, std::max<qsizetype>(0, b - (a + 6)));
        ordem = t.mid(b + 9);
        base = t.left(a);
    }
    QString novo = base;
    if (!condicao.isEmpty())
        novo += QStringLiteral(" where ") + condicao.trimmed();
    const QString nome = NomeEntreAspas(campo);
    const QString direcao = sql.contains(QStringLiteral(" order by ") + nome + QStringLiteral(" ASC /* ORDER ASC */"))
                                ? QStringLiteral(" DESC /* ORDER DESC */")
                                : QStringLiteral(" ASC /* ORDER ASC */");
    if (ordem != nome)
        novo += QStringLiteral(" order by ") + nome + direcao;
    return novo;
}

QStringList EnvolvePesquisa(const QString &sql, const QString &campoOrdem)
{
    // The derived table needs a name on this server.
    QStringList l{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") X"), MarcadorWhere, MarcadorOrderBy};
    if (!campoOrdem.trimmed().isEmpty())
        l << QStringLiteral("ORDER BY ") + NomeOrdemInformado(campoOrdem.trimmed());
    return l;
}

QStringList EnvolvePesquisaRelatorio(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), MarcadorWhere, MarcadorOrderBy};
}

QString NomeOrdemInformado(const QString &campo)
{
    return identificadorSimples(campo) ? campo : NomeEntreAspas(campo);
}

QStringList SubstituiCondicao(QStringList sql, const QString &linha)
{
    const int w = UltimaLinhaMarcador(sql, MarcadorWhere);
    const int o = UltimaLinhaMarcador(sql, MarcadorOrderBy);
    if (o > w)
        sql.erase(sql.begin() + w, sql.begin() + o);
    sql.insert(w, MarcadorWhere);
    sql.insert(w + 1, linha);
    return sql;
}

QString Predicado(const QString &operador, const QString &valor, const QString &envolve)
{
    QString v = valor.trimmed();
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    auto literal = [&envolve](const QString &corpo) {
        const QString l = QLatin1Char('\'') + corpo + QLatin1Char('\'');
        return envolve.isEmpty() ? l : envolve.arg(l);
    };
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + literal(QLatin1Char('%') + v + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + literal(v + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + literal(QLatin1Char('%') + v) + QLatin1Char(' ');
    static const QStringList comparacoes{"=", "<", "<=", ">", ">=", "<>"};
    if (!comparacoes.contains(operador))
        throw Exception(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    return operador + QLatin1Char(' ') + literal(v) + QLatin1Char(' ');
}

QString CondicaoPesquisa(const QString &coluna, bool colunaTexto, ModoCaixa modo, const QString &operador,
                         const QString &valor)
{
    const QString nome = NomeEntreAspas(coluna);
    const bool padrao = operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
                        || operador == QLatin1String("Finalizado");
    switch (modo) {
    case ModoCaixa::Maiusculas:
        return QStringLiteral("WHERE Upper(kavro.sem_acento(%1::text)) ").arg(nome)
               + Predicado(operador, valor, QStringLiteral("Upper(kavro.sem_acento(%1))"));
    case ModoCaixa::Minusculas:
        return QStringLiteral("WHERE Lower(kavro.sem_acento(%1::text)) ").arg(nome)
               + Predicado(operador, valor, QStringLiteral("Lower(kavro.sem_acento(%1))"));
    case ModoCaixa::Identico:
        break;
    }
    const QString col = padrao && !colunaTexto ? nome + QStringLiteral("::text") : nome;
    return QStringLiteral("WHERE ") + col + QLatin1Char(' ') + Predicado(operador, valor);
}

QString PadraoPesquisa(int modo, const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    switch (modo) {
    case 2:
        return t + QLatin1Char('%');
    case 3:
        return QLatin1Char('%') + t;
    default:
        return QLatin1Char('%') + t + QLatin1Char('%');
    }
}

QString FormataValor(ClasseCampo classe, const QString &valor)
{
    switch (classe) {
    case ClasseCampo::Texto:
        return LiteralTexto(valor);
    case ClasseCampo::Data: {
        // Read as any typed short date (a two-digit year, or day and month
        // alone); only digits and separators pass, so the literal is safe.
        DateTime d;
        if (!TryStrToDate(valor, d))
            throw EDataInvalida(QStringLiteral("Data Inválida!"));
        return QStringLiteral("TO_DATE('") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), d)
               + QStringLiteral("', 'DD-MM-YYYY')");
    }
    case ClasseCampo::Outro:
        break;
    }
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (numero.match(valor).hasMatch())
        return valor;
    return LiteralTexto(valor);
}

QString ExpressaoComparacao(const QString &coluna, const QString &operador, const QString &valorFormatado)
{
    return QLatin1Char(' ') + NomeEntreAspas(coluna) + QLatin1Char(' ') + operador.trimmed() + QLatin1Char(' ')
           + valorFormatado;
}

QString ExpressaoPadrao(const QString &coluna, bool colunaTexto, int opcao, const QString &valor)
{
    const QString v = valor.trimmed();
    if (v.isEmpty())
        return {};
    QString padrao = v;
    if (opcao == 1)
        padrao = v + QLatin1Char('%');
    else if (opcao == 2)
        padrao = QLatin1Char('%') + v + QLatin1Char('%');
    else
        padrao = QLatin1Char('%') + v;
    // A pattern is text: a column of another type is compared as text.
    const QString col = colunaTexto ? NomeEntreAspas(coluna) : NomeEntreAspas(coluna) + QStringLiteral("::text");
    return QLatin1Char(' ') + col + QStringLiteral(" like ") + LiteralTexto(padrao);
}

QString ExpressaoPeriodo(const QString &coluna, const QString &valor1, const QString &valor2)
{
    return QLatin1Char(' ') + NomeEntreAspas(coluna) + QStringLiteral(" BETWEEN ") + valor1 + QStringLiteral(" AND ")
           + valor2;
}

QString CondicaoFiltro(const QString &memo, const QString &extra)
{
    const bool m = !memo.trimmed().isEmpty();
    const bool e = !extra.trimmed().isEmpty();
    if (m && e)
        return QLatin1Char('(') + memo + QStringLiteral(") AND (") + extra + QLatin1Char(')');
    if (m)
        return QLatin1Char('(') + memo + QLatin1Char(')');
    if (e)
        return QLatin1Char('(') + extra + QLatin1Char(')');
    return {};
}

void VerificaCondicaoLivre(const QString &condicao)
{
    int nivel = 0;
    QChar aspas;
    for (qsizetype i = 0; i < condicao.size(); ++i) {
        const QChar c = condicao[i];
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        const QChar proximo = i + 1 < condicao.size() ? condicao[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            aspas = c;
        else if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')') && --nivel < 0)
            throw Exception(QStringLiteral("Parênteses não combinam no critério."));
        else if (c == QLatin1Char(';'))
            throw Exception(QStringLiteral("O critério não pode conter ';'."));
        else if ((c == QLatin1Char('-') && proximo == QLatin1Char('-'))
                 || (c == QLatin1Char('/') && proximo == QLatin1Char('*'))
                 || (c == QLatin1Char('*') && proximo == QLatin1Char('/')))
            throw Exception(QStringLiteral("O critério não pode conter comentários."));
        else if (c == QLatin1Char('$') && proximo == QLatin1Char('$'))
            throw Exception(QStringLiteral("O critério não pode conter '$$'."));
    }
    if (!aspas.isNull())
        throw Exception(QStringLiteral("Aspas não combinam no critério."));
    if (nivel != 0)
        throw Exception(QStringLiteral("Parênteses não combinam no critério."));
}

QString AjustaOrdemDecrescente(const QString &texto)
{
    QString t = texto;
    for (;;) {
        const qsizetype p = t.indexOf(QStringLiteral(" desc\""), 0, Qt::CaseInsensitive);
        if (p < 0)
            break;
        t.remove(p + 5, 1);
        t.insert(p, QLatin1Char('"'));
    }
    return t;
}

QString ComandoFiltro(const QString &sqlInicial, const QString &condicao, const QString &listaOrdem, bool teste)
{
    QString c = QStringLiteral("SELECT * FROM ( ") + sqlInicial + QStringLiteral(") X");
    const QString cond = condicao.trimmed();
    if (!cond.isEmpty())
        c += QStringLiteral(" where ") + cond + (teste ? QStringLiteral(" and 1 = 0") : QString());
    else if (teste)
        c += QStringLiteral(" where 1 = 0");
    if (!listaOrdem.isEmpty())
        c += MarcadorOrderBy + QStringLiteral(" order by ") + listaOrdem;
    return c;
}

const QStringList &OperadoresCriterio()
{
    static const QStringList ops{"CONTENDO", "DENTRO",      "DIFERENTE", "ENTRE", "FINALIZADO",  "IGUAL",
                                 "INICIADO", "MAIOR",       "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"};
    return ops;
}

QString LinhaCriterio(const Criterio &criterio, bool primeiro, ClasseCampo classe)
{
    QString conector;
    if (!primeiro) {
        const QString c = criterio.Conector.trimmed();
        if (c == QLatin1String("E"))
            conector = QStringLiteral("AND");
        else if (c == QLatin1String("OU"))
            conector = QStringLiteral("OR");
        else
            throw Exception(QStringLiteral("Conector inválido: %1").arg(c));
    }
    static const QList<std::pair<QString, QString>> simples{
        {"IGUAL", "="}, {"DIFERENTE", "<>"}, {"MAIOR", ">"}, {"MAIOR IGUAL", ">="}, {"MENOR", "<"}, {"MENOR IGUAL", "<="}};
    const QString op = criterio.Operador.trimmed();
    const QString v1 = criterio.Valor1.trimmed();
    QString sqlOp, valor;
    bool padrao = false;
    for (const auto &[nome, sinal] : simples)
        if (op == nome) {
            sqlOp = sinal;
            valor = FormataValor(classe, v1);
        }
    if (!sqlOp.isEmpty()) {
    } else if (op == QLatin1String("ENTRE")) {
        sqlOp = QStringLiteral("BETWEEN");
        valor = FormataValor(classe, v1) + QStringLiteral(" AND ") + FormataValor(classe, criterio.Valor2.trimmed());
    } else if (op == QLatin1String("INICIADO") || op == QLatin1String("FINALIZADO")
               || op == QLatin1String("CONTENDO")) {
        // The wildcard goes on before the value is read for its column, so a
        // date column never takes a pattern.
        const QString p = op == QLatin1String("INICIADO")     ? v1 + QLatin1Char('%')
                          : op == QLatin1String("FINALIZADO") ? QLatin1Char('%') + v1
                                                              : QLatin1Char('%') + v1 + QLatin1Char('%');
        sqlOp = QStringLiteral("LIKE");
        valor = FormataValor(classe == ClasseCampo::Outro ? ClasseCampo::Texto : classe, p);
        padrao = classe == ClasseCampo::Outro;
    } else if (op == QLatin1String("DENTRO")) {
        QStringList itens;
        for (QString item : criterio.Valor1.split(QLatin1Char(','))) {
            item = item.trimmed();
            if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\'')))
                item = item.mid(1, item.size() - 2);
            itens << FormataValor(classe, item);
        }
        sqlOp = QStringLiteral("IN");
        valor = QLatin1Char('(') + itens.join(QLatin1Char(',')) + QLatin1Char(')');
    } else if (op == QLatin1String("NULO")) {
        sqlOp = QStringLiteral("IS NULL");
    } else {
        throw Exception(QStringLiteral("Operador inválido: %1").arg(op));
    }
    // A pattern is text: a column of another type is compared as text.
    const QString coluna = NomeEntreAspas(criterio.Campo.trimmed()) + (padrao ? QStringLiteral("::text") : QString());
    return conector + QStringLiteral("  ") + coluna + QLatin1Char(' ') + sqlOp + QLatin1Char(' ') + valor;
}

QStringList EnvolveLista(const QStringList &sql)
{
    const QString inicio = QStringLiteral("SELECT * FROM (");
    const QString fim = QStringLiteral(") X");
    const qsizetype k = sql.lastIndexOf(fim);
    if (sql.value(0) == inicio && k > 0) {
        // A filter without criteria left no WHERE marker after the table.
        QStringList envolvido = sql;
        if (envolvido.value(k + 1) != MarcadorWhere)
            envolvido.insert(k + 1, MarcadorWhere);
        return envolvido;
    }
    return QStringList{inicio} + sql + QStringList{fim, MarcadorWhere, MarcadorOrderBy};
}

PartesFiltro SeparaPartesFiltro(QStringList sql)
{
    PartesFiltro p;
    const int w = UltimaLinhaMarcador(sql, MarcadorWhere);
    const int o = UltimaLinhaMarcador(sql, MarcadorOrderBy);
    if (o > 0) {
        p.Cauda = sql.mid(o);
        sql.erase(sql.begin() + o, sql.end());
    }
    if (w > 0 && w < sql.size())
        sql.erase(sql.begin() + w, sql.end());
    p.Inicio = sql;
    return p;
}

namespace {

QStringList inicioComCriterios(const PartesFiltro &partes, const QStringList &linhas)
{
    QStringList l = partes.Inicio;
    if (!linhas.isEmpty())
        l << MarcadorWhere << QStringLiteral("WHERE ") << linhas;
    return l;
}

} // namespace

QStringList ComandoCriterios(const PartesFiltro &partes, const QStringList &linhas)
{
    return inicioComCriterios(partes, linhas) + partes.Cauda;
}

QStringList TesteCriterios(const PartesFiltro &partes, const QStringList &linhas)
{
    return inicioComCriterios(partes, linhas)
           << (linhas.isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
}
