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

namespace {

// One lexeme of a free condition, as PostgreSQL's lexer splits the text.
struct Lexema {
    enum Tipo { Palavra, NomeEntreAspas, Texto, Numero, Simbolo } tipo;
    QString texto; // a word in lower case; a symbol as written
};

// The server's classes of characters: any character past ASCII is part of a
// name (a no-break space too), and only ASCII blanks separate.
bool Digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool Branco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool InicioDePalavra(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool ParteDePalavra(QChar c)
{
    return InicioDePalavra(c) || Digito(c) || c == u'$';
}

// The end of a quoted text or name starting at `inicio` (the opening quote):
// the quote doubled stands for itself, and with `barra` a backslash takes the
// next character as it is (E'...' texts). -1 when it never closes.
qsizetype FimEntreAspas(const QString &s, qsizetype inicio, bool barra)
{
    const QChar aspas = s[inicio];
    for (qsizetype i = inicio + 1; i < s.size(); ++i) {
        if (barra && s[i] == u'\\')
            ++i;
        else if (s[i] == aspas) {
            if (i + 1 < s.size() && s[i + 1] == aspas)
                ++i;
            else
                return i;
        }
    }
    return -1;
}

// Splits a condition by the server's rules (the session keeps
// standard_conforming_strings on, so only E'...' texts take backslashes).
// Refuses what the condition may not hold at all: comments, a statement
// separator, dollar quotes and parameters, an open quote.
QList<Lexema> LexemasDaCondicao(const QString &s)
{
    QList<Lexema> lexemas;
    const auto recusa = [](const QString &motivo) { throw Exception(motivo); };
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar proximo = i + 1 < s.size() ? s[i + 1] : QChar();
        if (Branco(c)) {
            ++i;
        } else if ((c == u'-' && proximo == u'-') || (c == u'/' && proximo == u'*') || (c == u'*' && proximo == u'/')) {
            recusa(QStringLiteral("O critério não pode conter comentários."));
        } else if (c == u';') {
            recusa(QStringLiteral("O critério não pode conter ';'."));
        } else if (c == u'$') {
            recusa(QStringLiteral("O critério não pode conter '$' fora de aspas."));
        } else if (c == u'\'' || c == u'"') {
            const qsizetype fim = FimEntreAspas(s, i, false);
            if (fim < 0)
                recusa(QStringLiteral("Aspas não combinam no critério."));
            lexemas.append({c == u'"' ? Lexema::NomeEntreAspas : Lexema::Texto, s.mid(i, fim - i + 1)});
            i = fim + 1;
        } else if (InicioDePalavra(c)) {
            qsizetype fim = i;
            while (fim < s.size() && ParteDePalavra(s[fim]))
                ++fim;
            // Folded as the server folds an unquoted name: A to Z only.
            const QString palavra = minusculasAZ(s.mid(i, fim - i));
            const QChar depois = fim < s.size() ? s[fim] : QChar();
            const QChar depois2 = fim + 1 < s.size() ? s[fim + 1] : QChar();
            // Prefixed texts and names: E'..' (backslashes), B'..', X'..',
            // N'..', U&'..' and U&".." (quotes as in plain ones).
            qsizetype aspas = -1;
            if (depois == u'\'' && (palavra == u"e" || palavra == u"b" || palavra == u"x" || palavra == u"n"))
                aspas = fim;
            else if (palavra == u"u" && depois == u'&' && (depois2 == u'\'' || depois2 == u'"'))
                aspas = fim + 1;
            if (aspas < 0) {
                lexemas.append({Lexema::Palavra, palavra});
                i = fim;
                continue;
            }
            const qsizetype fecha = FimEntreAspas(s, aspas, palavra == u"e");
            if (fecha < 0)
                recusa(QStringLiteral("Aspas não combinam no critério."));
            lexemas.append({s[aspas] == u'"' ? Lexema::NomeEntreAspas : Lexema::Texto, s.mid(i, fecha - i + 1)});
            i = fecha + 1;
        } else if (Digito(c) || (c == u'.' && Digito(proximo))) {
            qsizetype fim = i;
            while (fim < s.size() && (Digito(s[fim]) || s[fim] == u'.'))
                ++fim;
            // An exponent only with its digits: "1e--" is 1, e and a comment.
            if (fim < s.size() && (s[fim] == u'e' || s[fim] == u'E')) {
                qsizetype expoente = fim + 1;
                if (expoente < s.size() && (s[expoente] == u'+' || s[expoente] == u'-'))
                    ++expoente;
                if (expoente < s.size() && Digito(s[expoente])) {
                    fim = expoente;
                    while (fim < s.size() && Digito(s[fim]))
                        ++fim;
                }
            }
            lexemas.append({Lexema::Numero, s.mid(i, fim - i)});
            i = fim;
        } else {
            lexemas.append({Lexema::Simbolo, QString(c)});
            ++i;
        }
    }
    return lexemas;
}

// Words of the language a parenthesis may follow without being a call:
// subqueries and lists, and the types written with a size.
bool PalavraAntesDeParenteses(const QString &palavra)
{
    static const QStringList palavras{
        "all", "and", "any", "array", "as", "between", "by", "case", "distinct", "else", "except", "exists",
        "from", "having", "ilike", "in", "intersect", "is", "join", "like", "limit", "not", "offset", "on",
        "or", "row", "select", "some", "then", "union", "using", "values", "when", "where",
        // types with a size or precision
        "bit", "char", "character", "current_time", "current_timestamp", "decimal", "float", "interval",
        "localtime", "localtimestamp", "numeric", "time", "timestamp", "varchar", "varying",
    };
    return palavras.contains(palavra);
}

// The functions a condition may call: they read their arguments and nothing
// else (text, date and number functions, the aggregates of a subquery, and
// the product's accent folding and server clock).
bool FuncaoPermitida(const QString &nome)
{
    static const QStringList funcoes{
        // text
        "upper", "lower", "initcap", "trim", "ltrim", "rtrim", "btrim", "substr", "substring", "left", "right",
        "length", "char_length", "character_length", "position", "strpos", "replace", "translate", "lpad",
        "rpad", "concat", "concat_ws", "split_part", "to_char", "to_number", "to_date", "to_timestamp",
        // dates
        "date_trunc", "date_part", "extract", "age", "make_date", "now",
        // numbers and values
        "abs", "round", "trunc", "ceil", "ceiling", "floor", "mod", "power", "sign", "greatest", "least",
        "coalesce", "nullif", "cast",
        // aggregates
        "count", "sum", "min", "max", "avg",
        // the product's own
        "kavro.sem_acento", "kavro.sysdate",
    };
    return funcoes.contains(nome);
}

// The content of a text or quoted name lexeme without its quotes and prefix,
// inner quotes undoubled (a U& one still escaped; E'' texts as written).
QString EntreAspas(const QString &t)
{
    const qsizetype abre = t.indexOf(t.endsWith(u'"') ? u'"' : u'\'');
    const QChar aspas = t.back();
    return t.mid(abre + 1, t.size() - abre - 2).replace(QString(2, aspas), QString(aspas));
}

// A name as the server runs it: a U&"..." name with its escapes (the escape
// character, `\` unless UESCAPE names another, then four hexadecimal digits,
// or "+" and six; the escape character doubled stands for itself) decoded,
// and any name cut to the server's 63 bytes. Empty for an escape the server
// refuses.
QString NomeDoServidor(const Lexema &l, QChar escape)
{
    QString nome;
    if (l.tipo == Lexema::Palavra) {
        nome = l.texto;
    } else if (!l.texto.startsWith(u"u&"_qs, Qt::CaseInsensitive)) {
        nome = EntreAspas(l.texto);
    } else {
        const QString t = EntreAspas(l.texto);
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] != escape) {
                nome += t[i];
                continue;
            }
            if (i + 1 < t.size() && t[i + 1] == escape) {
                nome += escape;
                ++i;
                continue;
            }
            const bool longo = i + 1 < t.size() && t[i + 1] == u'+';
            const qsizetype digitos = longo ? 6 : 4;
            bool ok = false;
            const uint codigo = t.mid(i + 1 + (longo ? 1 : 0), digitos).toUInt(&ok, 16);
            if (!ok || t.mid(i + 1 + (longo ? 1 : 0), digitos).size() != digitos || codigo == 0 || codigo > 0x10FFFF)
                return {};
            nome += QString::fromUcs4(reinterpret_cast<const char32_t *>(&codigo), 1);
            i += digitos + (longo ? 1 : 0);
        }
    }
    QByteArray bytes = nome.toUtf8();
    if (bytes.size() <= 63)
        return nome;
    qsizetype corte = 63;
    while (corte > 0 && (uchar(bytes[corte]) & 0xC0) == 0x80)
        --corte;
    bytes.truncate(corte);
    return QString::fromUtf8(bytes);
}

// The arguments of the call whose "(" is lexeme `abre`: the lexemes of each,
// split at the commas of that level, and the index of its ")".
QList<QList<Lexema>> ArgumentosDaChamada(const QList<Lexema> &lexemas, qsizetype abre, qsizetype &fecha)
{
    QList<QList<Lexema>> argumentos{{}};
    int nivel = 0;
    for (fecha = abre + 1; fecha < lexemas.size(); ++fecha) {
        const Lexema &l = lexemas[fecha];
        if (l.tipo == Lexema::Simbolo && (l.texto == u"(" || l.texto == u"["))
            ++nivel;
        else if (l.tipo == Lexema::Simbolo && (l.texto == u")" || l.texto == u"]") && nivel-- == 0)
            break;
        else if (l.tipo == Lexema::Simbolo && l.texto == u"," && nivel == 0) {
            argumentos.append(QList<Lexema>());
            continue;
        }
        argumentos.back().append(l);
    }
    return argumentos;
}

// The characters a lexeme standing alone as an argument gives: the length of
// a text, the value of a whole number; -1 when it is anything else.
qint64 Fixo(const QList<Lexema> &argumento, Lexema::Tipo tipo)
{
    if (argumento.size() != 1 || argumento[0].tipo != tipo)
        return -1;
    if (tipo == Lexema::Texto)
        return EntreAspas(argumento[0].texto).size();
    static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,12}$"));
    return inteiro.match(argumento[0].texto).hasMatch() ? argumento[0].texto.toLongLong() : -1;
}

// What a condition may build, checked before it runs, so that no condition
// takes more than a small share of the server's memory: its own text, the
// texts a repetition makes (lpad, rpad, and the types that pad to a size),
// each at most MaiorRepeticao characters and given as a plain number, and
// the growth of each replace (its fixed replacement against what it
// replaces), which multiplies what is inside it; at most MaiorMontagem
// characters in all. An array of a query's rows (ARRAY(SELECT ...)) is
// never built.
//
// Each sort and hash of the statement is bounded on the server (work_mem),
// and a statement has about one of them per query and per table it reads:
// so a condition reads at most MaioresConsultas queries and MaioresTabelas
// tables (a FROM of a function, as in "substring(x FROM 1)", counted too).
void LimitaConsultas(const QList<Lexema> &lexemas)
{
    static const QStringList fimDoFrom{"where", "group", "having", "order", "limit", "offset", "union",
                                       "intersect", "except", "window", "fetch", "for"};
    int consultas = 0, tabelas = 0;
    QList<bool> noFrom{false}; // per parenthesis level: inside a FROM list
    for (const Lexema &l : lexemas) {
        if (l.tipo == Lexema::Simbolo && l.texto == u"(") {
            noFrom.append(false);
        } else if (l.tipo == Lexema::Simbolo && l.texto == u")") {
            if (noFrom.size() > 1)
                noFrom.removeLast();
        } else if (l.tipo == Lexema::Simbolo && l.texto == u"," && noFrom.back()) {
            ++tabelas;
        } else if (l.tipo == Lexema::Palavra) {
            if (l.texto == u"select")
                ++consultas;
            else if (l.texto == u"from" || l.texto == u"join")
                ++tabelas, noFrom.back() = true;
            else if (fimDoFrom.contains(l.texto))
                noFrom.back() = false;
        }
    }
    if (consultas > MaioresConsultas)
        throw Exception(QStringLiteral("O critério pode ter no máximo %1 consultas (SELECT).").arg(MaioresConsultas));
    if (tabelas > MaioresTabelas)
        throw Exception(QStringLiteral("O critério pode ler no máximo %1 tabelas.").arg(MaioresTabelas));
}

void LimitaMontagem(const QString &condicao, const QList<Lexema> &lexemas)
{
    if (condicao.size() > MaiorCondicaoLivre)
        throw Exception(QStringLiteral("O critério pode ter no máximo %1 caracteres.").arg(MaiorCondicaoLivre));
    LimitaConsultas(lexemas);
    qint64 repetidos = 0;
    qint64 fator = 1;
    for (qsizetype i = 1; i < lexemas.size(); ++i) {
        if (lexemas[i].tipo != Lexema::Simbolo || lexemas[i].texto != u"(" || lexemas[i - 1].tipo != Lexema::Palavra)
            continue;
        const QString &nome = lexemas[i - 1].texto;
        const bool qualificado = i >= 2 && lexemas[i - 2].texto == u".";
        if (nome == u"array" && !qualificado)
            throw Exception(QStringLiteral("O critério não pode montar uma lista com as linhas de uma consulta (ARRAY(SELECT ...))."));
        const bool padrao = nome == u"lpad" || nome == u"rpad";
        const bool preenche = !qualificado && (nome == u"char" || nome == u"character" || nome == u"bit");
        if (!padrao && !preenche && nome != u"replace")
            continue;
        qsizetype fecha = 0;
        const QList<QList<Lexema>> argumentos = ArgumentosDaChamada(lexemas, i, fecha);
        if (padrao || preenche) {
            const qint64 tamanho = Fixo(argumentos.value(padrao ? 1 : 0), Lexema::Numero);
            if (tamanho < 0 || tamanho > MaiorRepeticao)
                throw Exception(QStringLiteral("O tamanho de %1 no critério deve ser um número de 0 a %2.")
                                    .arg(nome.toUpper())
                                    .arg(MaiorRepeticao));
            repetidos += tamanho;
        } else {
            const qint64 novo = Fixo(argumentos.value(2), Lexema::Texto);
            if (argumentos.size() != 3 || novo < 0)
                throw Exception(QStringLiteral("O texto novo de REPLACE no critério deve ser um texto fixo, entre aspas."));
            const qint64 velho = Fixo(argumentos.value(1), Lexema::Texto);
            fator *= std::max<qint64>(1, velho > 0 ? (novo + velho - 1) / velho : novo);
        }
        if ((condicao.size() + repetidos) * fator > MaiorMontagem)
            throw Exception(QStringLiteral("O critério monta textos grandes demais: no máximo %1 caracteres.")
                                .arg(MaiorMontagem));
    }
}

} // namespace

QStringList VerificaCondicaoLivre(const QString &condicao)
{
    const QList<Lexema> lexemas = LexemasDaCondicao(condicao);
    LimitaMontagem(condicao, lexemas);
    QStringList aposPonto;
    int nivel = 0;
    for (qsizetype i = 0; i < lexemas.size(); ++i) {
        const Lexema &l = lexemas[i];
        const Lexema *proximo = i + 1 < lexemas.size() ? &lexemas[i + 1] : nullptr;
        if (l.tipo == Lexema::Palavra) {
            // A row lock would hold other clerks' work while the list runs.
            static const QStringList travas{"update", "share", "no", "key"};
            if (l.texto == u"for" && proximo && proximo->tipo == Lexema::Palavra && travas.contains(proximo->texto))
                throw Exception(QStringLiteral("O critério não pode travar registros (FOR UPDATE, FOR SHARE)."));
            if (l.texto == u"recursive")
                throw Exception(QStringLiteral("O critério não pode conter consultas recursivas (WITH RECURSIVE)."));
        }
        // A name after a point that is not called: a column, or a function
        // of the row written as an attribute ("X.row_to_json").
        if (l.tipo == Lexema::Simbolo && l.texto == u"." && proximo
            && (proximo->tipo == Lexema::Palavra || proximo->tipo == Lexema::NomeEntreAspas)
            && !(i + 2 < lexemas.size() && lexemas[i + 2].texto == u"(")) {
            // UESCAPE 'c' after a U& name names its escape character.
            QChar escape = u'\\';
            if (i + 3 < lexemas.size() && lexemas[i + 2].tipo == Lexema::Palavra && lexemas[i + 2].texto == u"uescape"
                && lexemas[i + 3].tipo == Lexema::Texto) {
                const QString c = EntreAspas(lexemas[i + 3].texto);
                if (c.size() != 1)
                    throw Exception(QStringLiteral("Caractere de escape inválido no critério: %1.").arg(lexemas[i + 3].texto));
                escape = c[0];
            }
            const QString nome = NomeDoServidor(*proximo, escape);
            if (nome.isEmpty())
                throw Exception(QStringLiteral("Nome inválido no critério: %1.").arg(proximo->texto));
            aposPonto << nome;
        }
        if (l.tipo != Lexema::Simbolo)
            continue;
        if (l.texto == u")" && --nivel < 0)
            throw Exception(QStringLiteral("Parênteses não combinam no critério."));
        if (l.texto != u"(")
            continue;
        ++nivel;
        // A parenthesis after a name calls it: the name may be qualified
        // ("esquema.funcao"); a quoted one never names an allowed function.
        if (i == 0)
            continue;
        const Lexema &antes = lexemas[i - 1];
        if (antes.tipo == Lexema::NomeEntreAspas)
            throw Exception(QStringLiteral("O critério não pode chamar a função %1.").arg(antes.texto));
        if (antes.tipo != Lexema::Palavra)
            continue;
        QString nome = antes.texto;
        for (qsizetype k = i - 2; k >= 1 && lexemas[k].texto == u"." && lexemas[k - 1].tipo != Lexema::Simbolo; k -= 2)
            nome = lexemas[k - 1].texto + u'.' + nome;
        if (nome.startsWith(QStringLiteral("pg_catalog.")))
            nome = nome.mid(11);
        if (nome == antes.texto && PalavraAntesDeParenteses(nome))
            continue;
        if (!FuncaoPermitida(nome))
            throw Exception(QStringLiteral("O critério não pode chamar a função %1.").arg(nome));
    }
    if (nivel != 0)
        throw Exception(QStringLiteral("Parênteses não combinam no critério."));
    aposPonto.removeDuplicates();
    return aposPonto;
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
        c += QStringLiteral(" where ") + cond;
    if (!listaOrdem.isEmpty())
        c += MarcadorOrderBy + QStringLiteral(" order by ") + listaOrdem;
    // The proof counts the rows: the condition runs on every row, as the list
    // will run it, and only one row comes back.
    return teste ? QStringLiteral("SELECT count(*) FROM ( ") + c + QStringLiteral(" ) P") : c;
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
