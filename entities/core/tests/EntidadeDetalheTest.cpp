#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Login_Confirmacao.h"
#include "integrations/WS_CEP.h"
#include "integrations/tests/RespostasCep.h"

#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QTest>

namespace {

// The demo entities: a company (customer and supplier), a person
// (employee), a foreign firm (customer) and an inactive carrier.
constexpr int Empresa = 7051;
constexpr int Pessoa = 7052;
constexpr int Estrangeira = 7053;
constexpr int Inativa = 7054;

// Shared fixture: `abre` gives a prepared window, `campo` and `edita` work on its entity row,
// `posta` turns a refused post into false, and `responde` scripts the dialogs. None of the helpers
// takes a window argument; they go through the global pointer and therefore fail if no window is
// open.
class EntidadeTest : public testsupport::DataBaseTest
{
protected:
    // The order matters. The window goes first because it still uses the connection, then the open
    // transaction is rolled back so that it holds no locks, and then the settings are restored
    // through the admin helper. The base class comes last, since the steps before it still need
    // the database.
    void TearDown() override
    {
        // Freeing the window does not end its transaction, which is why the rollback follows as a
        // step of its own. Tests that stop with uncommitted changes, such as the activation of
        // entity 7054, rely on this to leave the demo data as it was.
        fecha();
        if (db->InTransaction())
            db->Rollback();
        // These settings are changed by individual tests outside the window's transaction, so the
        // rollback above does not bring them back. A test that switches a further setting needs it
        // added here or restored in its own body.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 55, utiliza_controle_cnpj_temp = 0, "
                               "utiliza_webservice_cep = 0, utiliza_telemarketing = 0, "
                               "entidade_inicio_valida_email = DATE '2026-01-01'");
        // The registered window factory is global and would otherwise stay in force for the tests
        // that follow, which may expect the registry to be unavailable.
        RegistraJanelaSEFAZ(nullptr);
        DataBaseTest::TearDown();
    }

    // The opening protocol of every opener.
    TF_Entidade2_Detalhe *abre(int id, bool insere = false)
    {
        // There is one global window, so the previous one is freed before its pointer is
        // overwritten. Pointers a test kept from an earlier `abre` dangle after this line.
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        // Starts the transaction if none is open and loads the entity, or puts a fresh row in
        // insert state when `insere` is true; the id is then passed as 0. `situacao` is set only
        // afterwards, as "N" for a new entity and "A" for an existing one.
        F_Entidade2_Detalhe->PreparaDetalhe(id, insere);
        F_Entidade2_Detalhe->situacao = insere ? QStringLiteral("N") : QStringLiteral("A");
        return F_Entidade2_Detalhe;
    }
    // Nothing here clears the pointer, so the check proves that the form resets the global itself
    // when it is destroyed. Calling it with no open window is harmless.
    void fecha()
    {
        if (F_Entidade2_Detalhe)
            F_Entidade2_Detalhe->Free();
        EXPECT_EQ(F_Entidade2_Detalhe, nullptr);
    }
    // The field is looked up anew in the current window on each call, so the reference must not be
    // kept across `abre` or `fecha`.
    Field &campo(const char *c) { return F_Entidade2_Detalhe->qryEntidade->FieldByName(QLatin1String(c)); }
    // Needed before changing a stored entity. A new entity is already in insert state after
    // `abre(0, true)` and does not need it.
    void edita() { F_Entidade2_Detalhe->qryEntidade->Edit(); }
    // Posts the entity row: true when the checks let it through.
    bool posta()
    {
        // A validation refuses the post by throwing Abort after showing its message. Other
        // exceptions are left to escape, so a database error fails the test instead of passing for
        // a refusal. A refused row stays in edit state and can be corrected and posted again
        // without another `edita`.
        try {
            F_Entidade2_Detalhe->qryEntidade->Post();
            return true;
        } catch (const Abort &) {
            return false;
        }
    }
    // Answers the questions of the window with `resposta`, the rest OK.
    std::unique_ptr<ScopedModalHook> responde(ModalResult resposta, QStringList *perguntas = nullptr)
    {
        // The hook is in force as long as the returned pointer lives, so the caller must keep it
        // in a variable; dropping the result removes it at once. `perguntas` is captured as a
        // pointer, so the list has to outlive the hook.
        return std::make_unique<ScopedModalHook>([=, this](ModalRequest &r) {
            // Real windows, unlike message boxes, are passed to `janela` when a test has set it
            // and are cancelled otherwise, so an unexpected dialog does not block the run.
            if (r.kind != ModalRequest::Kind::Message)
                return janela ? janela(r.window) : ModalResult::Cancel;
            // Questions are recorded here together with plain messages. A test that wants the
            // questions alone passes `perguntas`, and one that compares `mensagens` afterwards has
            // to clear it first.
            mensagens << r.text;
            if (r.type == MsgDlgType::Confirmation) {
                if (perguntas)
                    *perguntas << r.text;
                return resposta;
            }
            return ModalResult::OK;
        });
    }
};

TEST_F(EntidadeTest, PreparaDetalheOfANewEntityAndTheOpenTransaction)
{
    // Establishes that the transaction found after `abre` was started by preparing the window and
    // was not left over from earlier work.
    ASSERT_FALSE(db->InTransaction());
    TF_Entidade2_Detalhe *F = abre(0, true);
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(F->qryEntidade->State(), DataSetState::Insert);
    const int id = campo("ID_ENTIDADE").AsInteger();
    // The expected range lies above the demo ids 7051 to 7054, so a generated key cannot be
    // confused with a demo entity.
    EXPECT_GT(id, 10000);
    EXPECT_EQ(campo("CODIGO_ENTIDADE").AsInteger(), id);
    EXPECT_EQ(campo("TIPO_ENTIDADE").AsString(), "J");
    EXPECT_EQ(campo("APROVACAO").AsString(), "S");
    EXPECT_EQ(campo("ATIVA").AsInteger(), 1);
    for (const char *flag : {"SIMPLES_NACIONAL", "NAO_CONTRIBUINTE_ICMS", "PARTE_RELACIONADA", "REGIME_ESPECIAL",
                             "DOCUMENTO_TEMPORARIO"})
        EXPECT_EQ(campo(flag).AsInteger(), 0) << flag;
    EXPECT_EQ(campo("USUARIO").AsString(), "ANA");
    // Only the user prefix is compared, because the rest of the text is not fixed by the test.
    EXPECT_TRUE(campo("CADASTRO").AsString().startsWith(u"ANA - "_qs));
    EXPECT_TRUE(F->PapeisDaEntidade().isEmpty());
    // A second preparation keeps the one transaction and takes a new key.
    F->PreparaDetalhe(0, true);
    EXPECT_TRUE(db->InTransaction());
    // The first key is not handed out again although its row was never posted, so abandoned
    // entries leave gaps in the numbering.
    EXPECT_NE(campo("ID_ENTIDADE").AsInteger(), id);
}

// Approval and validity are filled in before the call with values the test can recognise. Finding
// "N" and 31 January 2030 afterwards shows that the copy left both alone, while the other fields
// checked come from the row.
TEST_F(EntidadeTest, PegaDadosEntidadeCopiesTheRowAndLeavesApprovalAndValidity)
{
    TF_Entidade2_Detalhe *F = abre(Empresa);
    TEntidade e;
    e.Aprovacao = QStringLiteral("N");
    e.DataValidade = DateTime::fromDate(2030, 1, 31);
    F->PegaDadosEntidade(e);
    EXPECT_EQ(e.ID, Empresa);
    EXPECT_EQ(e.CodigoEntidade, Empresa);
    EXPECT_EQ(e.TipoPessoa, "J");
    EXPECT_EQ(e.CGC, "11.222.333/0001-81");
    EXPECT_EQ(e.IE, "110.042.490.114");
    EXPECT_EQ(e.Nome, "COMERCIAL PAULISTA DE GRÃOS LTDA");
    EXPECT_EQ(e.Fantasia, "PAULISTA GRÃOS");
    EXPECT_EQ(e.CEP, "01310-100");
    EXPECT_EQ(e.Endereco, "AVENIDA PAULISTA");
    EXPECT_EQ(e.Cidade, "SÃO PAULO");
    EXPECT_EQ(e.UF, "SP");
    EXPECT_EQ(e.EMail, "contato@paulistagraos.com.br");
    EXPECT_EQ(e.Aprovacao, "N");
    EXPECT_EQ(e.DataValidade.value(), DateTime::fromDate(2030, 1, 31).value());
    EXPECT_EQ(F->PapeisDaEntidade(), (QSet<PapelEntidade>{PapelEntidade::Cliente, PapelEntidade::Fornecedor}));

    // The same structure is filled a second time, so the person's values must replace the
    // company's. Opening the person frees the company's window, which makes `F` dangling; the code
    // below therefore uses the global pointer.
    abre(Pessoa)->PegaDadosEntidade(e);
    EXPECT_EQ(e.TipoPessoa, "F");
    EXPECT_EQ(e.Celular, "(19) 99876-5432");
    EXPECT_EQ(e.DataNascimento.value(), DateTime::fromDate(1980, 5, 17).value());
    EXPECT_EQ(F_Entidade2_Detalhe->PapeisDaEntidade(), QSet<PapelEntidade>{PapelEntidade::Funcionario});
}

TEST_F(EntidadeTest, TypeIdRowAndTheUsersRights)
{
    TF_Entidade2_Detalhe *F = abre(Empresa);
    Query *q = F->Q_Parametro_Setup;
    // Pairs each role column of the setup query with the type id the demo data gives it. The table
    // is used twice: first with the window's own parameters, then with a single role requested.
    const std::pair<const char *, int> ids[] = {{"Cliente", 101},     {"Representante", 102}, {"Fornecedor", 103},
                                                {"Transportadora", 104}, {"Pecuarista", 105},   {"Assessor", 106},
                                                {"Funcionario", 107}, {"Cooperado", 109},     {"Terceiro", 110}};
    for (const auto &[coluna, id] : ids)
        EXPECT_EQ(q->FieldByName(QLatin1String(coluna)).AsInteger(), id) << coluna;
    // The contractor vehicle entry: all codes 0 but the contractor's.
    q->Close();
    // All parameters are zeroed before one is set, so a role whose code is 0 must come back as 0
    // instead of a missing row. With the contractor code 10 the query yields 110 for Terceiro and
    // 0 for the other eight columns.
    for (int i = 0; i < q->ParamCount(); ++i)
        q->Params(i).SetAsInteger(0);
    q->ParamByName(QStringLiteral("CODIGO_TIPO_TERCEIRO")).SetAsInteger(10);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    for (const auto &[coluna, id] : ids)
        EXPECT_EQ(q->FieldByName(QLatin1String(coluna)).AsInteger(), QLatin1String(coluna) == QLatin1String("Terceiro") ? 110 : 0);

    // ANA may register every role; her employee record does not say she
    // maintains sales agents (null, then 0), so she may not until it does.
    EXPECT_EQ(F->PapeisPermitidos().size(), 9);
    // The values are pasted into the SQL text, so "NULL" becomes a database null and not a string.
    // Null and 0 must both refuse, and 1 must allow.
    for (const char *permite : {"NULL", "0", "1"}) {
        SCOPED_TRACE(permite);
        testsupport::execAdmin(std::string("UPDATE kavro_rh.funcionario SET permite_incluir_agente = ") + permite +
                               " WHERE username = 'ANA'");
        std::optional<ModalRequest> aviso;
        // A local hook takes over here because the test checks the caption and the dialog type as
        // well, which the fixture's message list does not keep. It ends with each pass of the
        // loop, so the later check reads `mensagens` again.
        ScopedModalHook hook([&](ModalRequest &r) {
            aviso = r;
            return ModalResult::OK;
        });
        const bool permitido = F->Verifica_Permissao_Manutencao_Agente();
        EXPECT_EQ(permitido, std::string(permite) == "1");
        ASSERT_EQ(aviso.has_value(), !permitido);
        if (aviso) {
            EXPECT_EQ(aviso->caption, "Atenção");
            EXPECT_EQ(aviso->type, MsgDlgType::Warning);
            EXPECT_EQ(aviso->text, "Usuário sem Permissão para efetuar manutenção dos Agentes de Vendas! Verificar com o "
                                   "Administrador do Sistema as permissões no cadastro de Funcionário!");
        }
    }
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_incluir_agente = NULL WHERE username = 'ANA'");
    // A login without an employee record may not either.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET username = 'ANA_X' WHERE username = 'ANA'");
    // Renaming the employee's login leaves ANA without a matching record while keeping the row, so
    // the name can simply be set back at the end.
    mensagens.clear();
    EXPECT_FALSE(F->Verifica_Permissao_Manutencao_Agente());
    EXPECT_EQ(mensagens.size(), 1);
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET username = 'ANA' WHERE username = 'ANA_X'");
}

// Follows one save through the entity row and its copies in the customer and supplier rows. A
// database constraint makes the supplier copy fail on demand, which shows how far a failed save is
// undone and that the window can carry on afterwards.
TEST_F(EntidadeTest, TheSaveCopiesIntoTheRolesAndAFailingRoleRollsTheSaveBack)
{
    // A supplier row that refuses one name (made before the window's transaction locks the table).
    testsupport::execAdmin("ALTER TABLE kavro_mat.fornecedor ADD CONSTRAINT teste_nome CHECK (razao_social <> 'RECUSADO')");
    TF_Entidade2_Detalhe *F = abre(Empresa);
    edita();
    campo("NOME").SetAsString(QStringLiteral("COMERCIAL PAULISTA DE CEREAIS LTDA"));
    campo("ENDERECO").SetAsString(QStringLiteral("AVENIDA PAULISTA 2000"));
    // Abort is caught just to turn a refused save into a failure that prints the collected
    // messages.
    try {
        ASSERT_TRUE(F->AplicaEntidade()) << mensagens.join(u'\n').toStdString();
    } catch (const Abort &) {
        FAIL() << mensagens.join(u'\n').toStdString();
    }
    // `valor` sees the new name although nothing has been committed, so it reads inside the
    // window's transaction. A check that must prove a commit needs the transaction ended first.
    EXPECT_EQ(valor("SELECT nome FROM kavro_ven.entidade WHERE id_entidade = 7051"), "COMERCIAL PAULISTA DE CEREAIS LTDA");
    EXPECT_EQ(valor("SELECT razao_social || '/' || endereco || '/' || codigo_cidade FROM kavro_fin.cliente WHERE id_entidade = 7051"),
              "COMERCIAL PAULISTA DE CEREAIS LTDA/AVENIDA PAULISTA 2000/1");
    EXPECT_EQ(valor("SELECT razao_social FROM kavro_mat.fornecedor WHERE id_entidade = 7051"),
              "COMERCIAL PAULISTA DE CEREAIS LTDA");
    EXPECT_TRUE(db->InTransaction()); // written inside the window's transaction, not yet committed

    // The supplier row refuses the new name: nothing of the save stays.
    edita();
    campo("NOME").SetAsString(QStringLiteral("RECUSADO"));
    mensagens.clear();
    // The entity and customer names fall back to CEREAIS, the value of the earlier and still
    // uncommitted save, and not to the original GRÃOS. So the failure undoes this one save and
    // leaves the rest of the transaction in place.
    EXPECT_THROW(F->AplicaEntidade(), Abort);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(u"Erro durante a gravação dos dados.\r"_qs)) << mensagens[0].toStdString();
    // The row must remain in edit state with the user's input, which is why the corrected name can
    // be set below without another `edita`.
    EXPECT_EQ(F->qryEntidade->State(), DataSetState::Edit);
    EXPECT_EQ(valor("SELECT nome FROM kavro_ven.entidade WHERE id_entidade = 7051"), "COMERCIAL PAULISTA DE CEREAIS LTDA");
    EXPECT_EQ(valor("SELECT razao_social FROM kavro_fin.cliente WHERE id_entidade = 7051"), "COMERCIAL PAULISTA DE CEREAIS LTDA");
    // The transaction goes on: the corrected name saves and the window commits it.
    campo("NOME").SetAsString(QStringLiteral("COMERCIAL PAULISTA LTDA"));
    ASSERT_TRUE(F->AplicaEntidade());
    F->ConfirmaTransacao();
    EXPECT_FALSE(db->InTransaction());
    // The constraint is dropped after the window has committed, because changing the table would
    // otherwise have to wait for the window's own transaction.
    testsupport::execAdmin("ALTER TABLE kavro_mat.fornecedor DROP CONSTRAINT teste_nome");
    EXPECT_EQ(valor("SELECT razao_social FROM kavro_mat.fornecedor WHERE id_entidade = 7051"), "COMERCIAL PAULISTA LTDA");
    // The window committed its saves, so the teardown's rollback cannot undo them. The name and
    // address are set back in the entity and in both role copies.
    testsupport::execAdmin(
        "UPDATE kavro_ven.entidade SET nome = 'COMERCIAL PAULISTA DE GRÃOS LTDA', endereco = 'AVENIDA PAULISTA' WHERE id_entidade = 7051;"
        "UPDATE kavro_fin.cliente SET razao_social = 'COMERCIAL PAULISTA DE GRÃOS LTDA', endereco = 'AVENIDA PAULISTA' WHERE id_entidade = 7051;"
        "UPDATE kavro_mat.fornecedor SET razao_social = 'COMERCIAL PAULISTA DE GRÃOS LTDA', endereco = 'AVENIDA PAULISTA' WHERE id_entidade = 7051");
}

TEST_F(EntidadeTest, DocumentChecksBeforeThePost)
{
    // A repeated CPF is refused, is not marked temporary, and is refused again.
    abre(Pessoa);
    edita();
    // Repeated digits need a rule of their own because they satisfy the check-digit sum. For nine
    // ones the weights 10 to 2 add up to 54, remainder 10 by 11, giving 11 - 10 = 1; the second
    // sum is 65, again remainder 10 and digit 1.
    campo("CPF_CNPJ").SetAsString(QStringLiteral("111.111.111-11"));
    EXPECT_FALSE(posta());
    EXPECT_EQ(campo("DOCUMENTO_TEMPORARIO").AsInteger(), 0);
    // The second post, with no change in between, guards against a first refusal that marks the
    // document as temporary or as already checked and then lets it through.
    EXPECT_FALSE(posta());
    EXPECT_EQ(mensagens, (QStringList{u"CPF inválido !"_qs, u"CPF inválido !"_qs}));

    // A wrong CNPJ: refused without the control, temporary with it.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_controle_cnpj_temp = 0");
    abre(Empresa);
    edita();
    // The right check digits for this number are 81. The second weighted sum is 120, remainder 10
    // by 11, so the last digit must be 1 and a 2 is wrong by one.
    campo("CPF_CNPJ").SetAsString(QStringLiteral("11.222.333/0001-82"));
    mensagens.clear();
    EXPECT_FALSE(posta());
    EXPECT_EQ(mensagens, QStringList{u"CNPJ inválido! "_qs});
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_controle_cnpj_temp = 1");
    // The window is opened again after each change of a setting, so the new value applies and the
    // row refused before is gone.
    abre(Empresa);
    edita();
    campo("CPF_CNPJ").SetAsString(QStringLiteral("11.222.333/0001-82"));
    EXPECT_TRUE(posta());
    EXPECT_EQ(campo("DOCUMENTO_TEMPORARIO").AsInteger(), 1);

    // A company abroad checks no CPF, CNPJ or state registration.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 5860, utiliza_controle_cnpj_temp = 0");
    abre(Empresa);
    edita();
    campo("CPF_CNPJ").SetAsString(QStringLiteral("80012345-6"));
    campo("RG_INSCRICAO").SetAsString(QStringLiteral("123"));
    mensagens.clear();
    EXPECT_TRUE(posta()) << mensagens.join(u'\n').toStdString();
    // The country is configured by its code, 5860, but the row carries the key of the country
    // record, 2.
    EXPECT_EQ(campo("ID_PAIS").AsInteger(), 2); // the company's country
}

// A vehicle owner needs a birth date as a contractor: one already held, and
// one being given by the save that opens its window.
TEST_F(EntidadeTest, AVehicleOwnerBeingMadeAContractorNeedsABirthDate)
{
    // The owner row has the same id and CPF as the demo person, which makes that person a vehicle
    // owner for this test.
    testsupport::execAdmin("INSERT INTO kavro_fro.proprietario (id_proprietario, cnpj_cpf) VALUES (7052, '123.456.789-09')");
    TF_Entidade2_Detalhe *F = abre(Pessoa);
    F->Show();
    edita();
    campo("DATA_NASCIMENTO").Clear();
    F->MarcaPapel(PapelEntidade::Terceiro);
    // The handler may leave with Abort, and the test accepts either way out. What counts is the
    // message and that the cleared date did not reach the table.
    try {
        F->bbEditTipoEntidadeClick(nullptr);
    } catch (const Abort &) {
    }
    EXPECT_EQ(mensagens, QStringList{u"É Necessário Informar a Data de Nascimento! "_qs});
    EXPECT_EQ(valor("SELECT data_nascimento FROM kavro_ven.entidade WHERE id_entidade = 7052"), "17/05/1980");
    // Another role being given does not ask for it.
    mensagens.clear();
    F->MarcaPapel(PapelEntidade::Cliente);
    // The birth date cleared above has not been given again, yet this save goes through. The rule
    // therefore depends on the role being given and not on the empty date alone.
    EXPECT_TRUE(F->AplicaEntidade());
    EXPECT_FALSE(mensagens.contains(u"É Necessário Informar a Data de Nascimento! "_qs));
    fecha();
    // The customer save above is still uncommitted. It is discarded, and its locks released,
    // before the owner row is deleted through the admin helper.
    if (db->InTransaction())
        db->Rollback();
    testsupport::execAdmin("DELETE FROM kavro_fro.proprietario WHERE id_proprietario = 7052");
}

// Each case changes one column of a freshly opened entity, so an expected message can come from
// that column alone and a refused row does not carry over to the next case.
TEST_F(EntidadeTest, AddressPhoneAndPostalCodeRulesOfThePost)
{
    struct Caso {
        const char *nome;
        int entidade;
        bool insere;
        // A null `valor` writes a database null, whereas "" writes an empty string; the
        // postal-code case uses the first and the district case the second.
        const char *coluna, *valor;
        const char *mensagem; // nullptr: posted
    } casos[] = {
        {"endereço de três letras", Pessoa, false, "ENDERECO", "RUA", "O campo endereço deve conter mais que três caracteres, diferentes de pontos e espaços! "},
        {"endereço de quatro", Pessoa, false, "ENDERECO", "RUA 1", nullptr},
        {"telefone repetido", Pessoa, false, "FONE", "99999-9999", "Número de Telefone Inválido!"},
        {"telefone de oito", Pessoa, false, "FONE", "1234-567", nullptr},
        {"celular curto", Pessoa, false, "CELULAR", "12345", "Campo Celular, obrigatório ter no mínimo 8 dígitos!"},
        {"existente sem CEP", Pessoa, false, "CEP", nullptr, nullptr},
        {"sem bairro", Pessoa, false, "BAIRRO", "", "O Campo Bairro não pode ser nulo! "},
        {"RG em branco", Pessoa, false, "NUMERO_RG", " ", "Para Pessoa Física, é necessário preencher o campo RG! Por favor, verifique! "},
        {"e-mail inválido", Pessoa, false, "E_MAIL", "marcos@", "Atenção! Este email é inválido! Por favor verifique!"},
        {"nova sem CEP", 0, true, "NOME", "NOVA", "O Campo CEP não pode ser nulo! "},
    };
    // Two pairs mark the limits. "RUA" has three letters and is refused, while "RUA 1" has four
    // characters once the space is ignored and passes. A missing postal code is accepted on the
    // existing person but refused on a new entity.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abre(c.entidade, c.insere);
        // A new entity is already in insert state.
        if (!c.insere)
            edita();
        if (c.valor)
            campo(c.coluna).SetAsString(QString::fromUtf8(c.valor));
        else
            campo(c.coluna).SetValue(Variant());
        mensagens.clear();
        // A case without a message is expected to post. The comparison below also demands an empty
        // list then, so a post that succeeds with a warning would fail.
        EXPECT_EQ(posta(), c.mensagem == nullptr);
        EXPECT_EQ(mensagens, c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
    }
}

TEST_F(EntidadeTest, StateRegistrationOnLeavingTheField)
{
    TF_Entidade2_Detalhe *F = abre(Empresa);
    struct Caso {
        const char *uf, *ie;
        bool valida;
    } casos[] = {{"SP", "110.042.490.114", true}, {"SP", "110.042.490.115", false}, {"RS", "224/3658792", true},
                 {"PR", "123.45678-50", true},    {"PR", "123.45678-51", false},    {"MG", "ISENTO", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ie);
        edita();
        // The state is set along with the number because the check-digit rule differs by state.
        // "ISENTO" stands for an exempt entity and is accepted without digits.
        campo("UF").SetAsString(QString::fromLatin1(c.uf));
        campo("RG_INSCRICAO").SetAsString(QString::fromUtf8(c.ie));
        mensagens.clear();
        bool recusada = false;
        try {
            F->dbeRG_IEExit(F->dbeRG_IE);
        } catch (const Abort &) {
            recusada = true;
        }
        EXPECT_EQ(recusada, !c.valida);
        EXPECT_EQ(mensagens, c.valida ? QStringList{} : QStringList{u"A Inscrição Estadual não é válida !"_qs});
    }
}

// The document is checked on two paths, on leaving the field and on saving, and each has its own
// wording. The new entity keeps the refused number after the first Abort, so the save has to
// detect the duplicate by itself.
TEST_F(EntidadeTest, DuplicateDocumentsNameTheOtherEntity)
{
    TF_Entidade2_Detalhe *F = abre(0, true);
    campo("CPF_CNPJ").SetAsString(QStringLiteral("33.444.555/0001-81"));
    EXPECT_THROW(F->dbeCPF_CNPJExit(F->dbeCPF_CNPJ), Abort);
    EXPECT_THROW(F->B_GravaClick(F->B_Grava), Abort);
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[0], "Este CNPJ/CPF já está cadastrado e a Entidade encontra-se Inativa, por favor verifique! ");
    EXPECT_EQ(mensagens[1], "A entidade \"TRANSPORTES GAÚCHOS LTDA\" (código 7054) já possui o CPF/CNPJ \"33.444.555/0001-81\".");
    // This number belongs to an active entity, so the message drops the remark about inactivity
    // that entity 7054 caused.
    campo("CPF_CNPJ").SetAsString(QStringLiteral("11.222.333/0001-81"));
    mensagens.clear();
    EXPECT_THROW(F->dbeCPF_CNPJExit(F->dbeCPF_CNPJ), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Este Documento já existe! "_qs});
}

TEST_F(EntidadeTest, LocalPostalCodesFillTheCityOnLeavingTheField)
{
    // Creates a postal code whose city code 99 has no city record, to separate a known street from
    // an unknown city.
    testsupport::execAdmin("INSERT INTO kavro_fin.cep (cep, logradouro, codigo_cidade) VALUES ('99999-999', 'RUA SEM CIDADE', 99)");
    TF_Entidade2_Detalhe *F = abre(0, true);
    struct Caso {
        const char *cep;
        const char *endereco; // typed before leaving the field
        const char *enderecoDepois, *cidade, *uf;
        QStringList mensagens;
    } casos[] = {
        {"80010-010", "", "PRAÇA TIRADENTES", "CURITIBA", "PR", {}},
        {"01310-100", "RUA JÁ DIGITADA", "RUA JÁ DIGITADA", "SÃO PAULO", "SP", {}},
        {"12345-678", "", "", "SÃO PAULO", "SP", {u"O CEP 12345-678 não está cadastrado."_qs, u"CEP Inválido!!"_qs}},
        {"99999-999", "", "RUA SEM CIDADE", "SÃO PAULO", "SP", {u"CEP Inválido!!"_qs}},
    };
    // The cases share one window and depend on their order. City and state are not reset, so the
    // two failing codes at the end expect SÃO PAULO and SP, left there by the second case. Only
    // the address is set anew each time: an empty one is filled from the table, a typed one is
    // kept.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cep);
        campo("ENDERECO").SetAsString(QString::fromUtf8(c.endereco));
        campo("CEP").SetAsString(QString::fromLatin1(c.cep));
        mensagens.clear();
        // With local tables an unknown code gives messages but no Abort, so the exit completes.
        // The look-up through the service, tested further down, refuses it instead.
        F->dbeCEPExit(F->dbeCEP);
        EXPECT_EQ(campo("ENDERECO").AsString(), QString::fromUtf8(c.enderecoDepois));
        EXPECT_EQ(campo("CIDADE").AsString(), QString::fromUtf8(c.cidade));
        EXPECT_EQ(campo("UF").AsString(), QString::fromUtf8(c.uf));
        EXPECT_EQ(mensagens, c.mensagens);
    }
    // A foreign entity's postal code is not looked up.
    F->dbrgFormaJuridica->SetItemIndex(2);
    F->dbrgFormaJuridicaClick(F->dbrgFormaJuridica);
    mensagens.clear();
    F->dbeCEPExit(F->dbeCEP);
    EXPECT_TRUE(mensagens.isEmpty());
    fecha();
    // Freeing the window left the transaction open, and it is ended before the admin helper
    // removes the extra postal code.
    db->Rollback();
    testsupport::execAdmin("DELETE FROM kavro_fin.cep WHERE cep = '99999-999'");
}

TEST_F(EntidadeTest, PersonTypeOfANewEntityAndTheNextOne)
{
    TF_Entidade2_Detalhe *F = abre(0, true);
    F->Show();
    const QString codigo = campo("CODIGO_ENTIDADE").AsString();
    EXPECT_EQ(campo("CODIGO_PAIS").AsInteger(), 55);
    EXPECT_EQ(campo("DESCRICAO_PAIS").AsString(), "BRASIL");
    // For a Brazilian entity the country is preset to 55 and locked; choosing a foreign entity
    // below clears and unlocks it.
    EXPECT_FALSE(F->DBEPais->isEnabled());
    // A foreign entity: its code as document, exempt, the empty postal code, no country yet.
    F->dbrgFormaJuridica->SetItemIndex(2);
    F->dbrgFormaJuridicaClick(F->dbrgFormaJuridica);
    EXPECT_EQ(campo("TIPO_ENTIDADE").AsString(), "E");
    EXPECT_EQ(campo("CPF_CNPJ").AsString(), codigo);
    EXPECT_EQ(campo("RG_INSCRICAO").AsString(), "ISENTO");
    EXPECT_EQ(campo("CEP").AsString(), "00000-000");
    EXPECT_TRUE(campo("CODIGO_PAIS").IsNull());
    EXPECT_TRUE(F->DBEPais->isEnabled());
    EXPECT_FALSE(F->dbeCEP->isEnabled());
    EXPECT_EQ(F->lbCPF_CNPJ->text(), "NºDocumento");
    // Back to a natural person: the document is cleared, the RG row shows.
    F->dbrgFormaJuridica->SetItemIndex(1);
    F->dbrgFormaJuridicaClick(F->dbrgFormaJuridica);
    // The document held the entity's own code, which is no CPF, so it must not survive the change
    // of type. The exemption text stays.
    EXPECT_TRUE(campo("CPF_CNPJ").IsNull());
    EXPECT_EQ(campo("RG_INSCRICAO").AsString(), "ISENTO");
    EXPECT_TRUE(F->dbeNumeroRG->isVisible());
    EXPECT_EQ(F->lbCPF_CNPJ->text(), "CPF");

    // "Novo" on a stored entity with roles commits and prepares the next one.
    abre(Empresa);
    F_Entidade2_Detalhe->Show();
    edita();
    campo("CONTATO").SetAsString(QStringLiteral("SR. ANTÔNIO"));
    // The pending change of the contact is not posted by the test: the button has to save it,
    // commit, and then start the next entity.
    F_Entidade2_Detalhe->B_NovoClick(F_Entidade2_Detalhe->B_Novo);
    EXPECT_EQ(F_Entidade2_Detalhe->situacao, "N");
    EXPECT_EQ(F_Entidade2_Detalhe->qryEntidade->State(), DataSetState::Insert);
    EXPECT_TRUE(db->InTransaction()); // the next entity's
    // Ends the transaction of the next entity, so the query below can only see what was committed.
    // Finding the contact there proves the commit.
    db->Rollback();
    EXPECT_EQ(valor("SELECT contato FROM kavro_ven.entidade WHERE id_entidade = 7051"), u"SR. ANTÔNIO"_qs);
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET contato = NULL WHERE id_entidade = 7051");
}

TEST_F(EntidadeTest, CreditAnalysisViewAndFirstCreditRequest)
{
    TF_Entidade2_Detalhe *F = abre(Empresa);
    F->SetFlagAnaliseCreditoDetalhes(true);
    F->Show();
    for (QWidget *w : std::initializer_list<QWidget *>{F->tsDados, F->tsEmail, F->tsTelefones, F->B_Novo, F->B_Grava, F->B_Bloquear})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    Query pedido(QStringLiteral("Data_Base"));
    // A one-row query stands in for the caller's dataset. Its two column aliases are the names
    // under which the method is given the customer and the limit.
    pedido.SQL.SetText(QStringLiteral("SELECT 7051 AS CODIGO_CLIENTE, 15000.00 AS LIMITE_CREDITO_AJUSTADO"));
    pedido.Open();
    F->InsereLimiteCredito(pedido);
    EXPECT_EQ(valor("SELECT valor_solicitado || '/' || situacao || '/' || motivo || '/' || usuario "
                    "FROM kavro_fin.limite_solicitacao WHERE codigo_cliente = 7051"),
              u"15000.00/P/LIMITE DE CRÉDITO INICIAL/ANA"_qs);
}

// The postal-code service's stand-in answers the look-ups of the CEP field.
class EntidadeCepTest : public EntidadeTest
{
protected:
    void SetUp() override
    {
        EntidadeTest::SetUp();
        qputenv(CONFIG_CEP_SERVIDOR, servidor.url().toUtf8());
        qputenv(CONFIG_CEP_HASH_AUT, "hash-de-teste");
        qputenv(CONFIG_CEP_INFO, "info-de-teste");
        testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_webservice_cep = 1");
    }
    void TearDown() override
    {
        // The fixture's teardown runs first, so the window is closed and its transaction ended
        // before the rows the look-ups added are deleted. Environment variables belong to the
        // whole process and would otherwise reach later tests.
        EntidadeTest::TearDown();
        qunsetenv(CONFIG_CEP_SERVIDOR);
        qunsetenv(CONFIG_CEP_HASH_AUT);
        qunsetenv(CONFIG_CEP_INFO);
        testsupport::execAdmin("DELETE FROM kavro_fin.cep WHERE codigo_cidade > 8; DELETE FROM kavro_fin.cidade WHERE id_cidade > 8");
    }
    // Leaves the CEP field with the given code: true when the exit went through.
    bool saiDoCep(const char *cep)
    {
        campo("CEP").SetAsString(QString::fromLatin1(cep));
        try {
            F_Entidade2_Detalhe->dbeCEPExit(F_Entidade2_Detalhe->dbeCEP);
            return true;
        } catch (const Abort &) {
            return false;
        }
    }
    // As a member it exists before SetUp reads its address and lasts until after TearDown, and
    // each test gets its own server with no replies left from another.
    StandInServer servidor;
};

// The service gives the postal code as eight bare digits, 87013000, while the window's field uses
// 87013-000.
const Item Maringa{"4115200", "87013000", "AVENIDA BRASIL", "PR", "MARINGÁ", "ZONA 01"};

TEST_F(EntidadeCepTest, FoundNotFoundAndFailure)
{
    // One registered reply serves both look-ups below; it holds until the next `on` for the same
    // path replaces it.
    servidor.on("POST", ISDMCepCaminho, StandInReply::xml(200, resposta("ConsultaCep", {Maringa})));
    abre(Pessoa);
    edita();
    // Found, with an address: the question, and No keeps what was typed.
    QStringList perguntas;
    {
        // The block ends the hook, so the answer No cannot reach the second look-up, which sets
        // its own hook with Yes.
        auto hook = responde(ModalResult::No, &perguntas);
        EXPECT_TRUE(saiDoCep("87013-000"));
    }
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0], "Atualizar o campos?\rEndereço: AVENIDA BRASIL\rBairro: ZONA 01\rCidade: MARINGÁ-PR");
    EXPECT_EQ(campo("ENDERECO").AsString(), u"RUA BARÃO DE JAGUARA"_qs);
    // Yes takes the service's address.
    {
        auto hook = responde(ModalResult::Yes);
        EXPECT_TRUE(saiDoCep("87013-000"));
    }
    EXPECT_EQ(campo("ENDERECO").AsString(), "AVENIDA BRASIL");
    EXPECT_EQ(campo("BAIRRO").AsString(), "ZONA 01");
    EXPECT_EQ(campo("CIDADE").AsString(), u"MARINGÁ"_qs);
    EXPECT_EQ(campo("UF").AsString(), "PR");

    // A well-formed answer with no items means the code was not found. It is kept apart from the
    // dropped connection below, which has a different message, though both refuse to leave the
    // field.
    servidor.on("POST", ISDMCepCaminho, StandInReply::xml(200, resposta("ConsultaCep", {})));
    mensagens.clear();
    EXPECT_FALSE(saiDoCep("87099-000"));
    EXPECT_EQ(mensagens, QStringList{u"CEP não encontrado!"_qs});

    servidor.on("POST", ISDMCepCaminho, StandInReply::close());
    mensagens.clear();
    EXPECT_FALSE(saiDoCep("87013-000"));
    EXPECT_EQ(mensagens, QStringList{u"Falha na Comunicação!"_qs});

    // "Grava" with a code the service does not know saves nothing and says nothing.
    servidor.on("POST", ISDMCepCaminho, StandInReply::xml(200, resposta("ConsultaCep", {})));
    campo("CEP").SetAsString(QStringLiteral("87099-000"));
    campo("NOME").SetAsString(QStringLiteral("NÃO GRAVADO"));
    mensagens.clear();
    // An Abort escaping here would fail the test, so the save must give up by returning. The row
    // stays in edit state with the input intact.
    F_Entidade2_Detalhe->B_GravaClick(F_Entidade2_Detalhe->B_Grava);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(F_Entidade2_Detalhe->qryEntidade->State(), DataSetState::Edit);
    EXPECT_EQ(valor("SELECT nome FROM kavro_ven.entidade WHERE id_entidade = 7052"), "MARCOS ANTÔNIO PEREIRA");
}

// The taxpayer registry as its window answers: the test sets the answer and
// the result code, and counts the queries.
class SefazDeTeste : public TF_SEFAZ
{
public:
    // The window under test creates the registry object through a factory, so the test never holds
    // the instance. Static members let it set the answer beforehand and read the counter
    // afterwards, but they also persist between tests and must be reset.
    static inline int consultas = 0;
    static inline int resultado = SEFAZ_ATIVO;
    static inline TXMLCadastro resposta;
    // Each call is counted and hands out a copy of the prepared answer, stamped with the CNPJ that
    // was asked for. The result code is independent of the data, so a failure can be combined with
    // a filled answer.
    int ConsultaCNPJ(const QString &CNPJ, const QString &, double) override
    {
        ++consultas;
        XMLCadastro = resposta;
        XMLCadastro.CNPJ = CNPJ;
        return resultado;
    }
    // Forwards to the other query, so both entry points share the counter and the prepared answer.
    int ConsultaNovoCNPJ(const QString &CNPJ, double Empresa) override { return ConsultaCNPJ(CNPJ, QString(), Empresa); }
};

TEST_F(EntidadeTest, TaxpayerRegistryKindsAndTheSimplesRule)
{
    // Without the registry window the button says the query is not available.
    {
        TF_Entidade2_Detalhe *F = abre(Empresa);
        F->SpeedButton1Click(F->SpeedButton1);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(SEFAZ_INDISPONIVEL)});
    }
    // Registered only after the block above has shown what happens without a registry window;
    // teardown removes it again.
    RegistraJanelaSEFAZ([](QWidget *) { return std::make_unique<SefazDeTeste>(); });
    SefazDeTeste::consultas = 0;
    SefazDeTeste::resultado = SEFAZ_ATIVO;
    SefazDeTeste::resposta = {};
    SefazDeTeste::resposta.XML = QStringLiteral("<retConsCad><infCons><cStat>111</cStat></infCons></retConsCad>");
    SefazDeTeste::resposta.Nome = QStringLiteral("COMERCIAL PAULISTA DE GRÃOS LTDA");
    SefazDeTeste::resposta.UF = QStringLiteral("SP");
    SefazDeTeste::resposta.CNAE = QStringLiteral("4623108");
    SefazDeTeste::resposta.RegimeApuracao = QStringLiteral("Simples Nacional");

    // The answer names the Simples regime in both cases. The flag becomes 1 only with registration
    // status "1"; with "0" it must be 0 despite the regime.
    struct Caso {
        const char *situacao;
        int simples;
    } casos[] = {{"1", 1}, {"0", 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.situacao);
        SefazDeTeste::resposta.SituacaoCadastro = QString::fromLatin1(c.situacao);
        TF_Entidade2_Detalhe *F = abre(Empresa);
        auto hook = responde(ModalResult::Yes);
        F->SpeedButton1Click(F->SpeedButton1);
        EXPECT_EQ(campo("SIMPLES_NACIONAL").AsInteger(), c.simples);
        EXPECT_EQ(campo("CODIGO_CNAE").AsString(), "4623108");
        EXPECT_EQ(campo("CEP").AsString(), "01310-100"); // an answer without CEP leaves it
    }

    // A new company's document asks the registry (the window's own query) and
    // fills the entity; a postal code the registry got wrong is pointed out.
    for (const int resultado : {SEFAZ_ATIVO, SEFAZ_CEP_NAO_ENCONTRADO, -1}) {
        SCOPED_TRACE(resultado);
        SefazDeTeste::resultado = resultado;
        SefazDeTeste::resposta.SituacaoCadastro = QStringLiteral("1");
        SefazDeTeste::resposta.IE = QStringLiteral("110.042.490.114");
        SefazDeTeste::resposta.CEP = QStringLiteral("01310-100");
        TF_Entidade2_Detalhe *N = abre(0, true);
        N->Show();
        // This CNPJ has valid check digits and is not among the demo entities checked above, so
        // neither the digit check nor the duplicate check stops the exit before the registry is
        // asked.
        campo("CPF_CNPJ").SetAsString(QStringLiteral("45.723.174/0001-10"));
        mensagens.clear();
        N->dbeCPF_CNPJExit(N->dbeCPF_CNPJ);
        // A postal code that was not found still counts as an answer: the entity is filled and a
        // message points out the code. Only -1 leaves the fields empty. A filled entity has its
        // document and person type locked, so they cannot drift away from the registry data.
        const bool preenchida = resultado != -1;
        EXPECT_EQ(campo("NOME").AsString(), preenchida ? SefazDeTeste::resposta.Nome : QString());
        EXPECT_EQ(campo("RG_INSCRICAO").AsString(), preenchida ? u"110.042.490.114"_qs : QString());
        EXPECT_EQ(N->dbeCPF_CNPJ->isReadOnly(), preenchida);
        EXPECT_EQ(N->dbrgFormaJuridica->isEnabled(), !preenchida);
        EXPECT_EQ(mensagens, resultado == SEFAZ_CEP_NAO_ENCONTRADO
                                 ? QStringList{u"A consulta de dados no WebService retornou um CEP inválido! Será "
                                               "necessário corrigir essa informação."_qs}
                                 : QStringList{});
    }
    // The static answer is brought back to the state without registration number and postal code
    // before the next scenario.
    SefazDeTeste::resultado = SEFAZ_ATIVO;
    SefazDeTeste::resposta.IE.clear();
    SefazDeTeste::resposta.CEP.clear();

    // The customer window's query after a creation: an occurrence with the
    // answer; a second query for the same CNPJ reuses it; the next asks again.
    TF_Entidade2_Detalhe *F = abre(Empresa);
    SefazDeTeste::resposta.SituacaoCadastro = QStringLiteral("1");
    // The loops above also raised the counter, so it starts again from zero for the two calls
    // below.
    SefazDeTeste::consultas = 0;
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    F->ConsultarDadosSefaz(cnpj, QStringLiteral("SP"), 1, 7051, TTipoConsulta::Consulta);
    EXPECT_EQ(SefazDeTeste::consultas, 1);
    // The count of 1 guarantees that both maxima come from the same row, so the stored XML and the
    // history text are checked together.
    EXPECT_EQ(valor("SELECT count(*) || '/' || max(arquivo) || '/' || max(historico) FROM kavro_fin.ocorrencia_cliente "
                    "WHERE codigo_cliente = 7051 AND tipo_consulta = 'Z'"),
              u"1/"_qs + SefazDeTeste::resposta.XML + u"/Consulta Automática Sefaz"_qs);
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.historico_bloqueio_cliente WHERE codigo_cliente = 7051"), "0");
    // An active answer left no blocking entry. With the status turned to "0", the same call has to
    // ask the registry again and record the reason for the block.
    SefazDeTeste::resposta.SituacaoCadastro = QStringLiteral("0");
    F->ConsultarDadosSefaz(cnpj, QStringLiteral("SP"), 1, 7051, TTipoConsulta::Consulta);
    EXPECT_EQ(SefazDeTeste::consultas, 2); // the answer was forgotten after the first
    EXPECT_EQ(valor("SELECT motivo FROM kavro_fin.historico_bloqueio_cliente WHERE codigo_cliente = 7051"),
              "NEGATIVADO - INATIVO NA SEFAZ");
}

TEST_F(EntidadeTest, ActivationNeedsTheConfirmedUsersRight)
{
    const QString senha = QString::fromStdString(testsupport::demoPassword());
    // Scripts the confirmation login for the given user. The lambda stored in `janela` runs later,
    // when the button opens the login, so it holds its own copies of the user and the password.
    auto confirma = [&](const char *usuario) {
        janela = [=](Form *w) {
            // Any other window is cancelled, so a wrong dialog cannot be taken for a confirmation.
            auto *c = qobject_cast<TF_Login_Confirmacao *>(w);
            if (!c)
                return ModalResult::Cancel;
            c->Usuario->SetText(QString::fromLatin1(usuario));
            c->Senha->SetText(senha);
            c->B_OK->Click();
            // Returns no result of its own and leaves the outcome to the click on the form's OK
            // button.
            return ModalResult::None;
        };
    };
    TF_Entidade2_Detalhe *F = abre(Inativa);
    F->Show();
    EXPECT_EQ(F->B_Bloquear->Caption(), "&Ativar");
    EXPECT_TRUE(F->lbInativa->isVisible());
    EXPECT_TRUE(F->dbeRazaoSocial->isReadOnly());
    // CARLA's login is accepted but lacks the right to activate, so the entity must stay inactive.
    // BRUNO has it and goes through the same steps.
    confirma("CARLA");
    F->B_Bloquear->Click();
    EXPECT_EQ(mensagens, QStringList{u"Atenção! Usuário sem permissão para Ativar Entidade! Verifique! "_qs});
    EXPECT_EQ(valor("SELECT ativa FROM kavro_ven.entidade WHERE id_entidade = 7054"), "0");
    confirma("BRUNO");
    mensagens.clear();
    F->B_Bloquear->Click();
    EXPECT_EQ(mensagens, QStringList{u"Entidade Ativada com Sucesso!"_qs});
    // The row records ANA, the user who is logged in, and not BRUNO, who merely confirmed.
    EXPECT_EQ(valor("SELECT ativa || '/' || usuario_bloqueio_desbloqueio FROM kavro_ven.entidade WHERE id_entidade = 7054"),
              "1/ANA");
    EXPECT_EQ(F->B_Bloquear->Caption(), "&Inativar");
    EXPECT_FALSE(F->lbInativa->isVisible());
    EXPECT_FALSE(F->dbeRazaoSocial->isReadOnly());
    EXPECT_TRUE(db->InTransaction()); // in the window's transaction
}

// E-mail rows reach the database on their own post, without the entity being saved. The second
// half checks when a missing billing e-mail keeps the clerk in the window, which depends on the
// rule's start date and on whether the entity is active.
TEST_F(EntidadeTest, EmailRowsAreWrittenAsPostedAndTheBillingRule)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET entidade_inicio_valida_email = DATE '2025-01-01'");
    TF_Entidade2_Detalhe *F = abre(Empresa);
    F->Show();
    Query *e = F->Q_Email;
    F->SpeedButton24Click(F->SpeedButton24);
    EXPECT_EQ(e->FieldByName(QStringLiteral("TIPO_MAIL")).AsString(), "FA");
    e->FieldByName(QStringLiteral("EMAIL")).SetAsString(QStringLiteral("a@paulistagraos.com.br;b@paulistagraos.com.br"));
    EXPECT_THROW(e->Post(), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Atenção!\nSomente é possível adicionar um email por vez. Por favor, verifique!"_qs});
    // The refused row is still in insert state, so the address is replaced and posted without
    // adding another row. The count of 2 below is this row plus the one the demo company already
    // had.
    e->FieldByName(QStringLiteral("EMAIL")).SetAsString(QStringLiteral("notas@paulistagraos.com.br"));
    e->Post();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.entidade_email WHERE id_entidade = 7051 AND tipo_mail = 'FA'"), "2");

    // Without any billing e-mail the customer cannot be left.
    auto hook = responde(ModalResult::Yes);
    // The delete button acts on the current row, so each pass first moves to a billing e-mail; the
    // loop ends when none is found. The hook answers Yes to the questions asked on the way.
    while (e->Locate(QStringLiteral("TIPO_MAIL"), Variant(QStringLiteral("FA"))))
        F->SpeedButton25Click(F->SpeedButton25);
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.entidade_email WHERE id_entidade = 7051 AND tipo_mail = 'FA'"), "0");
    mensagens.clear();
    EXPECT_THROW(F->B_SairClick(F->B_Sair), Abort);
    EXPECT_EQ(mensagens, QStringList{u"É necessário informar ao menos um Email do tipo Faturamento na Aba Email para esta Entidade!"_qs});
    // A customer registered before the rule's start needs none.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET entidade_inicio_valida_email = DATE '2025-12-31'");
    // The start date now lies after this customer's registration, so the window is left without an
    // Abort, which would fail the test.
    abre(Estrangeira)->B_SairClick(nullptr);
    // An inactive customer cannot be given an e-mail here: the clerk is told
    // and still leaves, by "Sair" and by closing the window.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET entidade_inicio_valida_email = DATE '2025-01-01';"
                           "UPDATE kavro_ven.entidade SET ativa = 0 WHERE id_entidade = 7053");
    // Both ways out show the message, but neither may be blocked: the button must not throw and
    // the close must succeed. Otherwise an inactive customer without e-mail could never be left.
    for (const bool fechando : {false, true}) {
        SCOPED_TRACE(fechando);
        TF_Entidade2_Detalhe *inativa = abre(Estrangeira);
        mensagens.clear();
        if (fechando) {
            inativa->Show();
            EXPECT_TRUE(inativa->Close());
        } else {
            EXPECT_NO_THROW(inativa->B_SairClick(nullptr));
        }
        EXPECT_EQ(mensagens,
                  QStringList{u"É necessário informar ao menos um Email do tipo Faturamento na Aba Email para esta Entidade!"_qs});
    }
    // Teardown restores the settings but not this entity, which was deactivated outside the
    // window's transaction.
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET ativa = 1 WHERE id_entidade = 7053");
}

TEST_F(EntidadeTest, APhoneOfANewEntityWritesTheEntityFirst)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_telemarketing = 1");
    TF_Entidade2_Detalhe *F = abre(0, true);
    F->Show();
    const std::pair<const char *, const char *> dados[] = {
        {"CPF_CNPJ", "45.723.174/0001-10"}, {"RG_INSCRICAO", "ISENTO"},   {"NOME", "NOVA DISTRIBUIDORA LTDA"},
        {"CEP", "80010-010"},               {"ENDERECO", "PRAÇA TIRADENTES"}, {"NUMERO", "10"},
        {"BAIRRO", "CENTRO"},               {"CIDADE", "CURITIBA"},        {"UF", "PR"}};
    for (const auto &[c, v] : dados)
        campo(c).SetAsString(QString::fromUtf8(v));
    // A phone row refers to the entity by its key, so adding one to an unsaved entity has to write
    // the entity first. The required fields are therefore filled in before the click.
    F->B_AdicionaClick(F->B_Adiciona);
    const int id = campo("ID_ENTIDADE").AsInteger();
    EXPECT_EQ(valor(QStringLiteral("SELECT nome FROM kavro_ven.entidade WHERE id_entidade = %1").arg(id)), "NOVA DISTRIBUIDORA LTDA")
        << mensagens.join(u'\n').toStdString();
    Query *t = F->Q_Telefones;
    // The type is chosen by its description and stored as a code: "Comercial" becomes "CO".
    t->FieldByName(QStringLiteral("DESCRICAO_TIPO")).SetAsString(QStringLiteral("Comercial"));
    t->FieldByName(QStringLiteral("DDD")).SetAsInteger(41);
    t->FieldByName(QStringLiteral("NUMERO_TELEFONE")).SetAsInteger(32221111);
    t->Post();
    EXPECT_EQ(valor(QStringLiteral("SELECT tipo_telefone || '/' || numero_telefone FROM kavro_ven.telefone_entidade "
                                   "WHERE id_entidade = %1").arg(id)),
              "CO/32221111");
    // A repeated number is refused in the phones tab with telemarketing.
    F->B_AdicionaClick(F->B_Adiciona);
    t->FieldByName(QStringLiteral("DESCRICAO_TIPO")).SetAsString(QStringLiteral("Celular"));
    t->FieldByName(QStringLiteral("NUMERO_TELEFONE")).SetAsInteger(99999999);
    mensagens.clear();
    EXPECT_THROW(t->Post(), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Número de Telefone Inválido!"_qs});
}

// Separates two kinds of change: rows written as soon as they are posted, and entity fields that
// wait for the save. Answering No drops the second kind while the first is still committed.
TEST_F(EntidadeTest, TheCloseQuestionAndTheCommitAtClose)
{
    TF_Entidade2_Detalhe *F = abre(Estrangeira);
    F->Show();
    EXPECT_FALSE(F->B_Grava->Enabled());
    // An e-mail row is written at once; the entity's change waits for the save.
    F->SpeedButton24Click(F->SpeedButton24);
    EXPECT_TRUE(F->B_Grava->Enabled());
    F->Q_Email->FieldByName(QStringLiteral("EMAIL")).SetAsString(QStringLiteral("compras@agroexport.com.py"));
    F->Q_Email->Post();
    edita();
    campo("FANTASIA").SetAsString(QStringLiteral("NÃO GRAVADO"));
    // Cancel keeps the window open, No closes it without the entity's change.
    QStringList perguntas;
    {
        auto hook = responde(ModalResult::Cancel, &perguntas);
        // Close reports false on Cancel and the same window stays usable, so the second Close asks
        // the same question again.
        EXPECT_FALSE(F->Close());
    }
    {
        auto hook = responde(ModalResult::No, &perguntas);
        EXPECT_TRUE(F->Close());
    }
    EXPECT_EQ(perguntas, (QStringList{u"Deseja gravar os dados?"_qs, u"Deseja gravar os dados?"_qs}));
    EXPECT_FALSE(db->InTransaction()); // committed at close
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.entidade_email WHERE id_entidade = 7053"), "1");
    EXPECT_EQ(valor("SELECT fantasia FROM kavro_ven.entidade WHERE id_entidade = 7053"), "AGROEXPORT");
    testsupport::execAdmin("DELETE FROM kavro_ven.entidade_email WHERE id_entidade = 7053");
}

TEST_F(EntidadeTest, AChangedDocumentReachesTheProducerRow)
{
    // Type id 105 is the producer role, Pecuarista in the id table tested above, so the demo
    // person now counts as a producer.
    testsupport::execAdmin("INSERT INTO kavro_ven.relacionamento_entidade VALUES (7059, 7052, 105)");
    QStringList documentos;
    // The callback is global and refers to a local list, so it must be unregistered before this
    // test returns.
    RegistraAtualizacaoDocumentoPecuarista([&](const QString &antigo, const QString &novo) { documentos << antigo << novo; });
    abre(Pessoa);
    edita();
    campo("NOME").SetAsString(QStringLiteral("MARCOS A. PEREIRA"));
    EXPECT_TRUE(posta());
    EXPECT_TRUE(documentos.isEmpty()); // the document did not change
    edita();
    campo("CPF_CNPJ").SetAsString(QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(posta()) << mensagens.join(u'\n').toStdString();
    // The old number comes first and the new one second, and the single pair shows that the
    // callback ran once for the two posts.
    EXPECT_EQ(documentos, (QStringList{u"123.456.789-09"_qs, u"529.982.247-25"_qs}));
    RegistraAtualizacaoDocumentoPecuarista(nullptr);
    fecha();
    // The posted name and document were never committed; the rollback removes them and frees the
    // rows before the admin delete.
    db->Rollback();
    testsupport::execAdmin("DELETE FROM kavro_ven.relacionamento_entidade WHERE id_relacionamento_entidade = 7059");
}

TEST_F(EntidadeTest, RegistrationEditsIgnorePunctuation)
{
    TF_Entidade2_Detalhe *F = abre(Pessoa);
    F->Show();
    // Typed keys go to the focused field, and selecting its content first makes them replace the
    // stored number instead of adding to it.
    F->dbeNumeroRG->setFocus();
    F->dbeNumeroRG->selectAll();
    QTest::keyClicks(F->dbeNumeroRG, QStringLiteral("12.345-6,7"));
    EXPECT_EQ(F->dbeNumeroRG->Text(), "1234567");
    F->dbeRazaoSocial->setFocus();
    // The full stop is kept in the name, which shows that the filtering belongs to the
    // registration fields and not to the whole window.
    QTest::keyClicks(F->dbeRazaoSocial, QStringLiteral("."));
    EXPECT_TRUE(F->dbeRazaoSocial->Text().endsWith(u'.'));
}

TEST_F(EntidadeTest, OnePicturePerPersonType)
{
    struct Caso {
        int entidade;
        const char *arquivo, *documento, *nome;
        bool rg;
    } casos[] = {{Empresa, "entidade-juridica", "CNPJ", "Razão Social", false},
                 {Pessoa, "entidade-fisica", "CPF", "Nome", true},
                 {Estrangeira, "entidade-exterior", "NºDocumento", "Nome", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        TF_Entidade2_Detalhe *F = abre(c.entidade);
        F->Show();
        // Lets the pending layout and paint events run before visibility is checked and the
        // picture is taken.
        QApplication::processEvents();
        EXPECT_EQ(F->lbCPF_CNPJ->text(), QString::fromUtf8(c.documento));
        EXPECT_EQ(F->lbRazaoSocial->text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(F->dbeNumeroRG->isVisible(), c.rg);
        EXPECT_EQ(F->pnlEmpresa->isVisible(), !c.rg && c.entidade == Empresa);
        EXPECT_EQ(F->dbeCEP->isEnabled(), c.entidade != Estrangeira);
        const QImage figura = testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QString::fromLatin1(c.arquivo));
        EXPECT_EQ(figura.size(), F->size());
        // Checks that text was really drawn, not merely held by the field: the ink must span more
        // than 40 pixels in the document field and more than 60 in the name.
        EXPECT_GT(testsupport::inkInField(figura, F, F->dbeCPF_CNPJ).width(), 40);
        EXPECT_GT(testsupport::inkInField(figura, F, F->dbeRazaoSocial).width(), 60);
        F->Close();
    }
}

} // namespace
