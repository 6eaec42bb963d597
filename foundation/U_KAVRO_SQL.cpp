// SQL text helpers, IN-lists and the audit log of the general routines.
#include "foundation/U_KAVRO.h"

#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"


bool FormularioListaCriado = false;

QString SubstituiTexto(const QString &Texto, const QString &Antigo, const QString &Novo)
{
    if (Antigo.isEmpty())
        return Texto;
    QString r = Texto;
    return r.replace(Antigo, Novo);
}

void SubstituiTextoSQL(Query &Query, const QString &Antigo, const QString &Novo)
{
    QStringList linhas = Query.SQL->Lines();
    for (QString &linha : linhas)
        linha = SubstituiTexto(linha, Antigo, Novo);
    Query.SQL->Assign(linhas);
}

// Lines end at CR LF, LF or CR. Called for every field of every TX2 text,
// so the text is walked once, with no expression compiled at each call.
QString JuntaLinhas(const QString &Texto)
{
    const QStringView texto(Texto);
    const qsizetype n = texto.size();
    qsizetype quebra = 0;
    while (quebra < n && texto[quebra] != u'\n' && texto[quebra] != u'\r')
        ++quebra;
    if (quebra == n)
        return Texto.trimmed();
    QString r;
    r.reserve(n);
    qsizetype inicio = 0;
    for (qsizetype i = quebra; i <= n; ++i) {
        if (i < n && texto[i] != u'\n' && texto[i] != u'\r')
            continue;
        r += texto.mid(inicio, i - inicio).trimmed();
        r += u' ';
        if (i + 1 < n && texto[i] == u'\r' && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    return r.trimmed();
}

QStringList SeparaTexto(const QString &Texto, const QString &Separador)
{
    QString t = Texto;
    t.remove(u'\r');
    t.remove(u'\n');
    if (t.isEmpty())
        return {};
    QStringList partes;
    QString parte;
    for (QChar c : t) {
        if (Separador.contains(c)) {
            partes << parte;
            parte.clear();
        } else {
            parte += c;
        }
    }
    partes << parte;
    return partes;
}

void AtivaBlocosSQL(Query &Query, const QStringList &Blocos, bool Ativa)
{
    QString texto = Query.SQL->Text();
    for (const QString &n : Blocos) {
        const QString inativoAbre = QStringLiteral("/*") + n + QStringLiteral("(R)");
        const QString inativoFecha = n + QStringLiteral("(R)*/");
        const QString ativoAbre = QStringLiteral("/*") + n + QStringLiteral("(I)*/");
        const QString ativoFecha = QStringLiteral("/*") + n + QStringLiteral("(F)*/");
        const QString &abre = Ativa ? inativoAbre : ativoAbre;
        const QString &fecha = Ativa ? inativoFecha : ativoFecha;
        const QString &novoAbre = Ativa ? ativoAbre : inativoAbre;
        const QString &novoFecha = Ativa ? ativoFecha : inativoFecha;
        for (;;) {
            const qsizetype inicio = texto.indexOf(abre);
            const qsizetype fim = texto.indexOf(fecha, inicio < 0 ? 0 : inicio + abre.size());
            if (inicio < 0 || fim < 0)
                break;
            QString bloco = texto.mid(inicio, fim + fecha.size() - inicio);
            bloco.replace(0, abre.size(), novoAbre);
            bloco.replace(bloco.size() - fecha.size(), fecha.size(), novoFecha);
            // Parameters inside an inactive block are written "::name", so the
            // query does not take them for parameters of the statement.
            const QString miolo = bloco.mid(novoAbre.size(), bloco.size() - novoAbre.size() - novoFecha.size());
            QString trocado = miolo;
            if (Ativa)
                trocado.replace(QStringLiteral("::"), QStringLiteral(":"));
            else
                trocado.replace(QStringLiteral(":"), QStringLiteral("::"));
            bloco = novoAbre + trocado + novoFecha;
            texto = texto.left(inicio) + bloco + texto.mid(fim + fecha.size());
        }
    }
    Query.SQL->SetText(texto);
}

namespace {

enum class ColunaClausula { Numero, Data, Caracter };

ColunaClausula colunaDoValor(const Variant &Valor)
{
    switch (Valor.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Float:
    case Variant::Type::Numeric:
    case Variant::Type::Currency:
        return ColunaClausula::Numero;
    case Variant::Type::DateTime:
        return ColunaClausula::Data;
    case Variant::Type::String:
        return ColunaClausula::Caracter;
    default:
        throw Exception(QStringLiteral("Tipo de dado inválido!"));
    }
}

} // namespace

void InsereClausulaIn(int Chave, const Variant &Valor)
{
    static const char *const colunas[] = {"NUMERO )", "DATA )", "CARACTER ) "};
    const ColunaClausula coluna = colunaDoValor(Valor);
    Query q(QStringLiteral("Data_Base"));
    q.SQL->Add(QStringLiteral("INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , "));
    q.SQL->Add(QString::fromLatin1(colunas[int(coluna)]));
    q.SQL->Add(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(Chave);
    // The value keeps its own type: the column receives it without a round
    // trip through text in the session's number and date settings.
    q.ParamByName(QStringLiteral("DADOS")).SetValue(Valor);
    q.ExecSQL();
}

void ExcluiClausulaIn(int Chave)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->Add(QStringLiteral("DELETE FROM KAVRO.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.ParamByName(QStringLiteral("Chave")).SetAsInteger(Chave);
    q.ExecSQL();
}

void GravaLogAuditoria(const QString &Log, const QString &Acao, const QString &Form)
{
    const Variant ativa = RetornaConfiguracao(QStringLiteral("ativa_log_auditoria"));
    if (ativa.isNull() || ativa.toDouble() != 0)
        return;
    if (RetornaUsuario() == QLatin1String("KAVRO") || !FormularioListaCriado)
        return;
    // The server routine writes the line and ignores its own failure. It
    // commits nothing of the caller's: outside a transaction the line commits
    // on its own, inside one it goes with the caller's work.
    Query q(QStringLiteral("Data_Base"));
    q.SQL->Add(QStringLiteral("SELECT kavro.grava_log_kavro(:form, :action, :log)"));
    q.ParamByName(QStringLiteral("form")).SetAsString(Form);
    q.ParamByName(QStringLiteral("action")).SetAsString(Acao);
    q.ParamByName(QStringLiteral("log")).SetAsString(Log);
    q.Open();
}

QString NomeColunaServidor(const Field &Campo)
{
    return Campo.Owner().ServerColumnName(Campo.Index());
}

QStringList NomesColunasServidor(const DataSet &Dados)
{
    QStringList nomes;
    for (int i = 0; i < Dados.FieldCount(); ++i)
        nomes << NomeColunaServidor(Dados.Fields(i));
    return nomes;
}
