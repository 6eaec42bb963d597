/*
 * Turns one static table of roles into the SQL that finds an entity's role rows and copies the
 * entity's data into them. For a role with a table, ComandoCopiaPapel writes the UPDATE from the
 * role's column list, and LigaEntidade then fills its binds from the record, matching them by
 * name. The bind names in the lists and those in LigaEntidade therefore have to agree. Roles kept
 * as a plain relationship row are covered by GaranteRelacionamentoEntidade instead.
 */
#include "entities/core/PapeisEntidade.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"

namespace {

// The role tables' copies of the entity: the customer also takes the city
// of its postal code.
const std::vector<ColunaCopiada> CopiaCliente{
    {"TIPO_PESSOA", ":TIPO_PESSOA"}, {"CGC", ":CGC"}, {"INSCRICAO_ESTADUAL", ":IE"}, {"RAZAO_SOCIAL", ":NOME"},
    {"NOME_FANTAZIA", ":FANTASIA"}, {"CEP", ":CEP"}, {"ENDERECO", ":ENDERECO"}, {"NUMERO", ":NUMERO"},
    {"BAIRRO", ":BAIRRO"}, {"CIDADE", ":CIDADE"}, {"UF", ":UF"}, {"CAIXA_POSTAL", ":CAIXA_POSTAL"},
    {"E_MAIL", ":E_MAIL"}, {"FONE", ":FONE"}, {"FAX", ":FAX"},
    {"CODIGO_CIDADE", "(SELECT C.ID_CIDADE FROM KAVRO_FIN.CEP CEP, KAVRO_FIN.CIDADE C "
                      "WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE AND CEP.CEP = :CEP_CIDADE)"}};
// The fantasy name column is spelled NOME_FANTASIA here but NOME_FANTAZIA in the customer's list;
// each must match its own table.
const std::vector<ColunaCopiada> CopiaFornecedor{
    {"TIPO_PESSOA", ":TIPO_PESSOA"}, {"CGC", ":CGC"}, {"INSCRICAO_ESTADUAL", ":IE"}, {"RAZAO_SOCIAL", ":NOME"},
    {"NOME_FANTASIA", ":FANTASIA"}, {"CEP", ":CEP"}, {"ENDERECO", ":ENDERECO"}, {"NUMERO", ":NUMERO"},
    {"BAIRRO", ":BAIRRO"}, {"CIDADE", ":CIDADE"}, {"UF", ":UF"}, {"CAIXA_POSTAL", ":CAIXA_POSTAL"},
    {"E_MAIL", ":E_MAIL"}, {"FONE", ":FONE"}, {"FAX", ":FAX"}};
// Kept to the name and birth date, so the entity save leaves the other columns of the employee row
// alone.
const std::vector<ColunaCopiada> CopiaFuncionario{{"NOME", ":NOME"}, {"DATA_NASCIMENTO", ":DATA_NASCIMENTO"}};
// The one list that takes :CELULAR. Its document columns are CGC_CPF and INSCRICAO_ESTADUAL_RG,
// fed by the same :CGC and :IE as the other roles.
const std::vector<ColunaCopiada> CopiaRepresentante{
    {"TIPO_PESSOA", ":TIPO_PESSOA"}, {"CGC_CPF", ":CGC"}, {"INSCRICAO_ESTADUAL_RG", ":IE"}, {"RAZAO_SOCIAL", ":NOME"},
    {"NOME_FANTASIA", ":FANTASIA"}, {"CEP", ":CEP"}, {"ENDERECO", ":ENDERECO"}, {"NUMERO", ":NUMERO"},
    {"BAIRRO", ":BAIRRO"}, {"CIDADE", ":CIDADE"}, {"UF", ":UF"}, {"CAIXA_POSTAL", ":CAIXA_POSTAL"},
    {"E_MAIL", ":E_MAIL"}, {"FONE", ":FONE"}, {"FAX", ":FAX"}, {"FONE_CELULAR", ":CELULAR"}};
// The phone goes into TELEFONE here, not FONE as in the other lists.
const std::vector<ColunaCopiada> CopiaTransportadora{
    {"RAZAO_SOCIAL", ":NOME"}, {"ENDERECO", ":ENDERECO"}, {"NUMERO", ":NUMERO"}, {"BAIRRO", ":BAIRRO"},
    {"CIDADE", ":CIDADE"}, {"CEP", ":CEP"}, {"UF", ":UF"}, {"CGC", ":CGC"}, {"INSCRICAO_ESTADUAL", ":IE"},
    {"TELEFONE", ":FONE"}, {"FAX", ":FAX"}};

// Shared by the Pecuarista entry and GaranteRelacionamentoEntidade, so a link found or inserted
// there is a row this role's query returns for the same two ids.
const char *const RelacionamentoDoTipo = "SELECT /*PRG#4370*/ * FROM KAVRO_VEN.RELACIONAMENTO_ENTIDADE "
                                         "WHERE ID_ENTIDADE = :ID_ENTIDADE AND ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE";

} // namespace

// Built on the first call, which copies the column lists above into the entries. That call must
// not come from another source file's static initialisation, when those lists may not be
// constructed yet. The table lives until the program ends, so references into it stay valid.
const std::vector<TPapelEntidade> &PapeisEntidade()
{
    // Entries that stop after the query have no Tabela and no Copia: Pecuarista, Assessor,
    // Cooperado and Terceiro. Funcionario and Terceiro read the same table, told apart by TIPO
    // 'PR' and 'TR'. The Assessor query can return a row with a null ID_ASSESSOR_PECUARIO, which
    // comes from the relationship link and not from an adviser record.
    static const std::vector<TPapelEntidade> papeis{
        {PapelEntidade::Cliente, 1, "Cliente", "Cliente", "qryCliente",
         "SELECT /*PRG#4370*/ * FROM KAVRO_FIN.CLIENTE WHERE ID_ENTIDADE = :ID_ENTIDADE ORDER BY RAZAO_SOCIAL",
         "KAVRO_FIN.CLIENTE", nullptr, CopiaCliente},
        {PapelEntidade::Representante, 2, "Representante", "Agente", "qryRepresentante",
         // by name: the row holds a password no product login reads
         "SELECT /*PRG#4370*/ ID_ENTIDADE, CODIGO_REPRESENTANTE FROM KAVRO_FIN.REPRESENTANTE WHERE ID_ENTIDADE = :ID_ENTIDADE",
         "KAVRO_FIN.REPRESENTANTE", nullptr, CopiaRepresentante},
        {PapelEntidade::Fornecedor, 3, "Fornecedor", "Fornecedor", "qryFornecedor",
         "SELECT /*PRG#4370*/ * FROM KAVRO_MAT.FORNECEDOR WHERE ID_ENTIDADE = :ID_ENTIDADE",
         "KAVRO_MAT.FORNECEDOR", nullptr, CopiaFornecedor},
        {PapelEntidade::Transportadora, 4, "Transportadora", "Transportadora", "qryTransportadora",
         "SELECT /*PRG#4370*/ * FROM KAVRO_VEN.TRANSPORTADORA WHERE ID_ENTIDADE = :ID_ENTIDADE",
         "KAVRO_VEN.TRANSPORTADORA", nullptr, CopiaTransportadora},
        {PapelEntidade::Pecuarista, 5, "Pecuarista", "Pecuarista", "qryPecuarista", RelacionamentoDoTipo},
        {PapelEntidade::Assessor, 6, "Assessor", "Assessor Pecuário", "qryAssessorPecuario",
         "SELECT /*PRG#4370*/ A.ID_ASSESSOR_PECUARIO, A.ID_ENTIDADE FROM KAVRO_PEC.ASSESSOR_PECUARIO A "
         "WHERE A.ID_ENTIDADE = :ID_ENTIDADE "
         "UNION ALL SELECT NULL, R.ID_ENTIDADE FROM KAVRO_VEN.RELACIONAMENTO_ENTIDADE R "
         "WHERE R.ID_ENTIDADE = :ID_ENTIDADE AND R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE"},
        {PapelEntidade::Funcionario, 7, "Funcionario", "Funcionário", "qryFuncionario",
         "SELECT /*PRG#4370*/ * FROM KAVRO_RH.FUNCIONARIO WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO = 'PR' "
         "ORDER BY DATA_DEMISSAO DESC",
         "KAVRO_RH.FUNCIONARIO", "TIPO = 'PR'", CopiaFuncionario},
        {PapelEntidade::Cooperado, 9, "Cooperado", "Cooperado", "qry_Cooperado",
         "SELECT /*PRG#4370*/ * FROM KAVRO_COOP.COOPERADO WHERE ID_ENTIDADE = :ID_ENTIDADE"},
        {PapelEntidade::Terceiro, 10, "Terceiro", "Terceiro", "qryTerceiro",
         "SELECT /*PRG#4370*/ * FROM KAVRO_RH.FUNCIONARIO WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO = 'TR' "
         "ORDER BY DATA_DEMISSAO DESC"},
    };
    return papeis;
}

// Searches by the enum value, since the position in the enum and Codigo differ. A value without an
// entry throws, so callers get a valid reference or an exception.
const TPapelEntidade &DadosPapel(PapelEntidade Papel)
{
    for (const TPapelEntidade &p : PapeisEntidade())
        if (p.Papel == Papel)
            return p;
    throw Exception(QStringLiteral("Tipo de entidade desconhecido"));
}

// Needs a role with a Tabela and at least one copied column; check Tabela before calling. For
// Funcionario it gives UPDATE KAVRO_RH.FUNCIONARIO SET NOME = :NOME, DATA_NASCIMENTO =
// :DATA_NASCIMENTO WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO = 'PR'.
QString ComandoCopiaPapel(const TPapelEntidade &Papel)
{
    QString sql = QStringLiteral("UPDATE /*PRG#4370*/ ") + QLatin1String(Papel.Tabela) + QStringLiteral("\n   SET ");
    for (std::size_t i = 0; i < Papel.Copia.size(); ++i) {
        if (i)
            sql += QStringLiteral(",\n       ");
        // Valor goes in as SQL text, not as a quoted value, which is what lets the customer's
        // CODIGO_CIDADE be a subquery.
        sql += QLatin1String(Papel.Copia[i].Coluna) + QStringLiteral(" = ") + QLatin1String(Papel.Copia[i].Valor);
    }
    sql += QStringLiteral("\n WHERE ID_ENTIDADE = :ID_ENTIDADE");
    // Without the employee filter the UPDATE would also rewrite the entity's 'TR' rows in the same
    // table.
    if (Papel.Filtro)
        sql += QStringLiteral("\n   AND ") + QLatin1String(Papel.Filtro);
    return sql;
}

// Works for the copy command of any role: a bind the statement lacks is skipped, so one list
// serves them all. :ID_TIPO_ENTIDADE is not set here, because the record does not carry it.
void LigaEntidade(Query &Comando, const TEntidade &e)
{
    // Pointers into the record avoid copying the texts; they are used only during this call. A new
    // text bind in a column list needs its pair here.
    const std::pair<const char *, const QString *> textos[] = {
        {"TIPO_PESSOA", &e.TipoPessoa}, {"CGC", &e.CGC},         {"IE", &e.IE},         {"NOME", &e.Nome},
        {"FANTASIA", &e.Fantasia},      {"CEP", &e.CEP},         {"ENDERECO", &e.Endereco},
        {"NUMERO", &e.Numero},          {"BAIRRO", &e.Bairro},   {"CIDADE", &e.Cidade}, {"UF", &e.UF},
        {"CAIXA_POSTAL", &e.CaixaPostal}, {"E_MAIL", &e.EMail},  {"FONE", &e.Fone},     {"FAX", &e.FAX},
        {"CELULAR", &e.Celular},
        // The postal code again, where it is compared rather than stored.
        {"CEP_CIDADE", &e.CEP}};
    for (const auto &[nome, valor] : textos)
        if (Param *p = Comando.FindParam(QLatin1String(nome))) {
            p->SetAsString(*valor);
            // An empty text is cleared rather than left as an empty string.
            if (valor->isEmpty())
                p->Clear();
        }
    if (Param *p = Comando.FindParam(QStringLiteral("ID_ENTIDADE")))
        p->SetAsInteger(e.ID);
    if (Param *p = Comando.FindParam(QStringLiteral("DATA_NASCIMENTO"))) {
        p->SetAsDate(e.DataNascimento);
        // The day number 0 means no birth date; without this the column would receive the date
        // that 0 stands for.
        if (e.DataNascimento.value() == 0)
            p->Clear();
    }
}

// Calling it again for the same pair adds nothing, because the existing link is looked up first.
void GaranteRelacionamentoEntidade(int IdEntidade, int IdTipoEntidade)
{
    Query existe(QStringLiteral("Data_Base"));
    existe.SQL.SetText(QString::fromUtf8(RelacionamentoDoTipo));
    existe.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade);
    existe.ParamByName(QStringLiteral("ID_TIPO_ENTIDADE")).SetAsInteger(IdTipoEntidade);
    existe.Open();
    // Leaving here also means no sequence number is drawn for a link that exists.
    if (!existe.IsEmpty())
        return;
    Query insere(QStringLiteral("Data_Base"));
    insere.SQL.SetText(QStringLiteral(
        "INSERT INTO KAVRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, ID_ENTIDADE, ID_TIPO_ENTIDADE)\n"
        "VALUES (nextval('kavro_ven.sq_relacionamento_entidade'), :ID_ENTIDADE, :ID_TIPO_ENTIDADE)"));
    insere.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade);
    insere.ParamByName(QStringLiteral("ID_TIPO_ENTIDADE")).SetAsInteger(IdTipoEntidade);
    insere.ExecSQL();
}
