// Session context and look-ups of the general routines.
#include "foundation/U_KAVRO.h"

#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>

namespace {

// The connection name shared by the queries of this file and by the session look-up of
// RetornaProximoSequencial.
const QString DATA_BASE = QStringLiteral("Data_Base");

// A query of one routine: created, run and freed by the routine.
struct ConsultaRotina : Query {
    // The text is set at construction, so a routine only has to bind its parameters, if it has
    // them, before calling Open.
    explicit ConsultaRotina(const QString &sql) : Query(DATA_BASE) { SQL->SetText(sql); }
};

// --- Names placed in statements -----------------------------------------------------

const QRegularExpression &identificador()
{
    // Accepts one name or schema.name, so quotes, blanks and semicolons never reach a statement
    // through a name. Callers trim first, because $ would also match before a final line break.
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$]*(\.[A-Za-z_][A-Za-z0-9_$]*)?$)"));
    return re;
}

// The columns of a table or view, as the catalogue lists them (lower case);
// throws the server's kind of error when the name is not a table.
QSet<QString> colunasDoCatalogo(const QString &tabela)
{
    const QString nome = tabela.trimmed();
    if (!identificador().match(nome).hasMatch())
        throw EDatabaseError(QStringLiteral("Nome de tabela inválido: %1").arg(nome));
    // to_regclass gives null for a name it cannot resolve, so an unknown table yields no rows
    // instead of a server error. The conditions on attnum and attisdropped leave out system
    // columns and dropped ones.
    ConsultaRotina q(QStringLiteral("SELECT a.attname COLUNA\n"
                              "  FROM pg_catalog.pg_attribute a\n"
                              " WHERE a.attrelid = to_regclass(:tabela)\n"
                              "   AND a.attnum > 0\n"
                              "   AND NOT a.attisdropped"));
    q.ParamByName(QStringLiteral("tabela")).SetAsString(nome);
    q.Open();
    // No row is how an unresolved name shows up here, so it is turned into the exception the
    // callers expect.
    if (q.IsEmpty())
        throw EDatabaseError(QStringLiteral("relation \"%1\" does not exist").arg(nome.toLower()));
    QSet<QString> colunas;
    for (q.First(); !q.Eof(); q.Next())
        colunas.insert(q.FieldByName(QStringLiteral("COLUNA")).AsString());
    return colunas;
}

// The column name as it may stand in the statement; throws when the table has
// no such column.
QString colunaConferida(const QSet<QString> &colunas, const QString &coluna, const QString &tabela)
{
    const QString nome = coluna.trimmed();
    // The pattern alone would let "a.b" through, hence the separate test for a dot. The look-up is
    // in lower case to match the catalogue: " Razao_Social " is searched as "razao_social" and
    // returned as "Razao_Social".
    if (!identificador().match(nome).hasMatch() || nome.contains(u'.') || !colunas.contains(nome.toLower()))
        throw EDatabaseError(QStringLiteral("column \"%1\" of relation \"%2\" does not exist").arg(nome, tabela.trimmed()));
    return nome;
}

// The statement of RetornaValorCampo and RetornaValoresCampos, with every
// name checked against the catalogue. Filtro is a condition written by the
// calling code (never typed by a user), placed as it stands.
QString selecaoPorChave(const QString &Tabela, const QStringList &Campos, const QString &CampoChave,
                        const QString &Filtro)
{
    // One catalogue read serves the selected columns and the key column alike.
    const QSet<QString> colunas = colunasDoCatalogo(Tabela);
    QStringList conferidos;
    for (const QString &c : Campos)
        conferidos << colunaConferida(colunas, c, Tabela);
    // Names cannot be bound as parameters, which is why they are checked and then written into the
    // text. Fields NOME and UF of table T with key ID give "SELECT NOME, UF FROM T WHERE ID =
    // :VALOR_CHAVE".
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :VALOR_CHAVE")
                      .arg(conferidos.join(QStringLiteral(", ")), Tabela.trimmed(),
                           colunaConferida(colunas, CampoChave, Tabela));
    // The parentheses keep an OR inside Filtro from widening the search: without them "A OR B"
    // would also bring rows of other keys.
    if (!Filtro.isEmpty())
        sql += QStringLiteral("\nAND (") + Filtro + u')';
    return sql;
}

// The key value as the text the server reads into the key column's own type.
void ligaTextoDoValor(Param &p, const Variant &v)
{
    switch (v.type()) {
    case Variant::Type::Null:
        // A null key finds nothing, since a comparison with null by = is never true in SQL.
        p.SetAsString(QString()).Clear();
        break;
    case Variant::Type::Float:
    case Variant::Type::Numeric:
    case Variant::Type::Currency:
        p.SetAsString(v.toDatabaseNumber());
        break;
    case Variant::Type::DateTime:
        // A fixed, year-first form that does not depend on regional settings; nn stands for the
        // minutes, as mm is the month.
        p.SetAsString(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), v.toDateTime()));
        break;
    default:
        p.SetAsString(v.toString());
    }
}

// Used by RetornaValoresCampos to give each parameter the type of its column. Some types are
// merged: Numeric becomes Float and Time becomes DateTime. A type without a case of its own is
// treated as String.
ParamType tipoDoCampo(FieldType tipo)
{
    switch (tipo) {
    case FieldType::Integer: return ParamType::Integer;
    case FieldType::LargeInt: return ParamType::LargeInt;
    case FieldType::Float:
    case FieldType::Numeric: return ParamType::Float;
    case FieldType::Currency: return ParamType::Currency;
    case FieldType::Boolean: return ParamType::Boolean;
    case FieldType::Date: return ParamType::Date;
    case FieldType::Time:
    case FieldType::DateTime: return ParamType::DateTime;
    case FieldType::Blob: return ParamType::Blob;
    default: return ParamType::String;
    }
}

} // namespace

QSet<QString> RetornaColunasTabela(const QString &Tabela) { return colunasDoCatalogo(Tabela); }

// --- Context -------------------------------------------------------------------

Variant RetornaEmpresa()
{
    ConsultaRotina q(QStringLiteral("SELECT kavro.pkg_kavro__get_empresa() EMPRESA FROM dual"));
    q.Open();
    return Variant(q.FieldByName(QStringLiteral("EMPRESA")).AsInteger());
}

// GravaLogAuditoria compares this name with "KAVRO" to decide whether to log. USER is a reserved
// word, so the alias is quoted.
QString RetornaUsuario()
{
    ConsultaRotina q(QStringLiteral("SELECT USER AS \"USER\" FROM dual"));
    q.Open();
    return q.FieldByName(QStringLiteral("USER")).AsString();
}

int RetornaCodigoUsuario()
{
    ConsultaRotina q(QStringLiteral("SELECT kavro.uid() CODIGO_USER FROM dual"));
    q.Open();
    return q.FieldByName(QStringLiteral("CODIGO_USER")).AsInteger();
}

// Reads the clock through the server, so the workstation's own clock has no part in the result.
DateTime RetornaDataHoraServidor()
{
    ConsultaRotina q(QStringLiteral("SELECT kavro.sysdate() DATA FROM dual"));
    q.Open();
    return q.FieldByName(QStringLiteral("DATA")).AsDateTime();
}

// The statement names no user: the answer depends only on the rows that kavro.papel_usuario shows
// to this session.
bool VerificaPapelUsuario(const QString &Papel)
{
    ConsultaRotina q(QStringLiteral("SELECT papel FROM kavro.papel_usuario WHERE papel = :ROLE"));
    q.ParamByName(QStringLiteral("ROLE")).SetAsString(Papel);
    q.Open();
    return !q.IsEmpty();
}

QString RetornaNomeMaquina()
{
    const QString cliente = qEnvironmentVariable("ClientName");
    const QString aparado = cliente.trimmed();
    // The host name is used when the client name is blank, a known placeholder, shorter than four
    // characters or holds a character that marks it as unreadable. So "PC1" is refused, while
    // "pc01" comes back as "PC01". The trimmed copy serves only these tests.
    const bool usaComputador = aparado.isEmpty() || aparado == QLatin1String("Console") ||
                               aparado == QLatin1String("MS Sans Serif") || aparado.size() < 4 ||
                               cliente.contains(u'?') || cliente.contains(u'ÿ');
    return (usaComputador ? QSysInfo::machineHostName() : cliente).toUpper();
}

QString RetornaNomeInstalacao()
{
    // min() without GROUP BY gives one row even for an empty table, so no test for an empty result
    // is needed.
    ConsultaRotina q(QStringLiteral("SELECT UPPER(min(name)) NAME FROM kavro.parameters"));
    q.Open();
    return q.FieldByName(QStringLiteral("NAME")).AsString();
}

bool PermiteImpressao(const QString &) { return true; }

// --- Look-ups ------------------------------------------------------------------

Variant RetornaConfiguracao(const QString &Coluna)
{
    const QString tabela = QStringLiteral("KAVRO.CONFIG_KAVRO");
    // The column is checked against the catalogue at each call, so one reading costs two queries
    // and a wrong name throws before the second is run.
    const QString coluna = colunaConferida(colunasDoCatalogo(tabela), Coluna, tabela);
    ConsultaRotina q(QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabela));
    q.Open();
    // An empty table gives a null Variant, which GravaLogAuditoria takes as a reason not to log.
    if (q.IsEmpty())
        return Variant();
    return q.Fields(0).Value();
}

Variant RetornaValorCampo(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                          const QString &Filtro, const Variant &Valor)
{
    ConsultaRotina q(selecaoPorChave(Tabela, {Campo}, CampoChave, Filtro));
    // The key goes as text whatever its type, unlike in RetornaValoresCampos, which binds the
    // Variant as it is.
    ligaTextoDoValor(q.ParamByName(QStringLiteral("VALOR_CHAVE")), Valor);
    q.Open();
    if (q.IsEmpty())
        return Variant();
    return q.Fields(0).Value();
}

// Returns the first parameter whose name matches, ignoring case, or null. The list keeps
// ownership, so the pointer must not be deleted and must not outlive it.
Param *TParametrosCampos::FindParam(const QString &Nome)
{
    for (auto &p : FParametros)
        if (p->Name().compare(Nome, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param &TParametrosCampos::ParamByName(const QString &Nome)
{
    if (Param *p = FindParam(Nome))
        return *p;
    throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(Nome));
}

// Returns null when no row has the key, so the caller must test the result before using it. Only
// the first row is read.
std::unique_ptr<TParametrosCampos> RetornaValoresCampos(const QString &Tabela, const QString &Campos,
                                                        const QString &CampoChave, const QString &Filtro,
                                                        const Variant &Valor)
{
    // Blanks around the commas do no harm because each name is trimmed when checked: "NOME, UF"
    // works. An empty piece, as in "NOME,,UF", is not a valid name and throws.
    ConsultaRotina q(selecaoPorChave(Tabela, Campos.split(u','), CampoChave, Filtro));
    q.ParamByName(QStringLiteral("VALOR_CHAVE")).SetValue(Valor);
    q.Open();
    if (q.IsEmpty())
        return nullptr;
    auto lista = std::make_unique<TParametrosCampos>();
    for (int i = 0; i < q.FieldCount(); ++i) {
        const Field &campo = q.Fields(i);
        auto p = std::make_unique<Param>(campo.FieldName());
        // The value goes in as text first and the type of the column is set after it, so the type
        // that stays is the column's and not the text's.
        p->SetAsString(campo.IsNull() ? QString() : campo.AsString());
        p->SetDataType(tipoDoCampo(campo.DataType()));
        lista->Add(std::move(p));
    }
    return lista;
}

double RetornaProximoSequencial(const QString &Sequence)
{
    Database *sessao = Database::FindDatabase(DATA_BASE);
    if (!sessao)
        throw Exception(QStringLiteral("Sequence ") + Sequence.trimmed() + QStringLiteral(" não existe!"));
    return RetornaProximoSequencial(*sessao, Sequence);
}

double RetornaProximoSequencial(Database &Sessao, const QString &Sequence)
{
    const QString nome = Sequence.trimmed();
    try {
        // The sequence's name is a bound value: the server resolves it.
        Query q(Sessao);
        // nextval moves the sequence at each call and a rollback does not give the number back, so
        // gaps are to be expected.
        q.SQL->SetText(QStringLiteral("SELECT nextval(:sequencia) SEQUENCIAL"));
        q.ParamByName(QStringLiteral("sequencia")).SetAsString(nome);
        q.Open();
        // A double holds whole numbers exactly only up to 9007199254740992 (2 to the 53rd).
        return q.FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
    } catch (const std::exception &) {
        // Whatever the cause of the failure, a lost connection included, the caller receives this
        // same message.
        throw Exception(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

// The caller owns the query and must delete it. Consulta is assigned before Open, so the object
// can still be freed through it when Open throws; a pointer it held before is overwritten, not
// deleted.
Query *CriaConsulta(Query *&Consulta, const QString &SQL)
{
    Consulta = new Query(DATA_BASE);
    Consulta->SQL->SetText(SQL);
    Consulta->Open();
    return Consulta;
}

// Both values are computed before the call, unlike with the ?: operator, so neither argument may
// depend on the condition being met.
Variant EscolheValor(bool Condicao, const Variant &ValorVerdadeiro, const Variant &ValorFalso)
{
    return Condicao ? ValorVerdadeiro : ValorFalso;
}

QString TraduzMensagemErro(const QString &Mensagem)
{
    ConsultaRotina q(QStringLiteral("SELECT kavro.pkg_erro__mensagem_pkg(:mensagem) MENSAGEM FROM dual"));
    q.ParamByName(QStringLiteral("mensagem")).SetAsString(Mensagem);
    q.Open();
    const QString resposta = q.FieldByName(QStringLiteral("MENSAGEM")).AsString();
    // A blank answer means there is no translation to show, so the original message is kept.
    return resposta.trimmed().isEmpty() ? Mensagem : resposta;
}

// --- Company ---------------------------------------------------------------------

QString RetornaNomeEmpresa(double Empresa)
{
    // Zero or a negative code stands for all companies and is answered without a query.
    if (Empresa <= 0)
        return QStringLiteral("<Todas>");
    ConsultaRotina q(QStringLiteral("SELECT RAZAO_SOCIAL NOME FROM KAVRO_FIS.EMPRESA WHERE Codigo_Empresa = :empresa"));
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(Empresa);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NOME")).AsString().toUpper();
}

// The company is the session's own, resolved inside the statement. A missing row, a null column,
// unreadable bytes or any exception all end in a null QImage, so a missing logo never stops the
// caller.
QImage RetornaLogotipoEmpresa()
{
    try {
        ConsultaRotina q(QStringLiteral("SELECT LOGOTIPO FROM KAVRO_FIS.EMPRESA\n"
                                  " WHERE CODIGO_EMPRESA = kavro.pkg_kavro__get_empresa()"));
        q.Open();
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("LOGOTIPO")).IsNull())
            return QImage();
        return QImage::fromData(q.FieldByName(QStringLiteral("LOGOTIPO")).AsBytes());
    } catch (...) {
        return QImage();
    }
}

// Has no special case for zero or negative codes: these are searched like the others, and a code
// not found gives an empty text.
QString RetornaRamoAtividade(double Empresa)
{
    ConsultaRotina q(QStringLiteral("SELECT RAMO_ATIVIDADE FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(Empresa);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("RAMO_ATIVIDADE")).AsString();
}
