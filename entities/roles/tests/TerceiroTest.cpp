/*
 * Drives the contractor window against the test database as a user would. A test prepares rows
 * with execAdmin, opens the window for a person with abre, types into its dataset, saves with
 * grava or closes, then compares the messages, the questions and the stored rows. Answers and
 * files that the window will ask for (resposta, janela, arquivos) have to be set before the call
 * that needs them. The lists mensagens and perguntas keep growing during a test, so they are
 * cleared where only the next step's output counts.
 */
#include "entities/roles/U_Entidade2_Funcionario_Referencias.h"
#include "entities/roles/U_Entidade2_Terceiro.h"
#include "entities/roles/tests/JanelaPapelTest.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "testsupport/TestDatabase.h"

namespace {

// Demo contractor: Marcos (7691), a vehicle owner with a contractor row in
// company 1, his mother's name, one personal reference and two block rows.
constexpr int Marcos = 7691;

class TerceiroTest : public JanelaPapelTest<TF_Entidade2_Terceiro>
{
protected:
    // The base fixture is set up first; the global search form is created here because this
    // fixture also owns it and frees it in desfaz.
    void SetUp() override
    {
        JanelaPapelTest::SetUp();
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
    }
    // Undoes what the fixture created. The pointer is set to null after Free so that nothing can
    // reach the freed form through the global, and the payroll setting goes back to 0 whatever a
    // test left in it.
    void desfaz() override
    {
        TF_PesquisaGlobal2->Free();
        TF_PesquisaGlobal2 = nullptr;
        testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 0");
    }
    // Inserts a natural person with no employee-table row. The one id fills the key, the code, the
    // document number and the RG, so 9611 gives RG 'RG-9611'; a different id for each person keeps
    // them all distinct. The name is placed between single quotes as it is, so it must not contain
    // one.
    static void pessoa(int id, const char *nome)
    {
        testsupport::execAdmin(QStringLiteral("INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, "
                                              "cpf_cnpj, nome, endereco, numero, cidade, uf, cep, id_pais, ativa, data_nascimento, "
                                              "numero_rg) VALUES (%1, %1, 'F', '%1', '%2', 'RUA DOIS', '2', 'CAMPINAS', 'SP', "
                                              "'13010-111', 1, 1, DATE '1985-04-03', 'RG-%1')")
                                   .arg(id)
                                   .arg(QString::fromUtf8(nome))
                                   .toStdString());
    }
    // Writes to the dataset of the window opened last, so abre must come first. Nothing reaches
    // the table until grava or an answered close.
    void digita(const char *coluna, const QString &valor) { digitaEm(janela_->qryFuncionario, coluna, valor); }
    // Reads the window's current row, including values typed but not yet saved; coluna reads the
    // table instead.
    QString campo(const char *coluna) { return janela_->qryFuncionario->FieldByName(QLatin1String(coluna)).AsString(); }
    // Looks up the stored row by codigo_funcionario, not by the entity's id. NULL comes back as
    // '<nulo>', which keeps it apart from an empty string. The name is put into the SQL as an
    // expression, so "ASSINATURA IS NOT NULL" works too and gives "true".
    QString coluna(int codigo, const char *nome)
    {
        return valor(QStringLiteral("SELECT COALESCE(%1::text, '<nulo>') FROM kavro_rh.funcionario WHERE codigo_funcionario = %2")
                         .arg(QLatin1String(nome))
                         .arg(codigo));
    }
};

TEST_F(TerceiroTest, ANewContractorRowIsStoredWithoutRegistrationNumberAndReadAgain)
{
    pessoa(9611, "TERCEIRO NOVO");
    auto *w = abre(9611);
    ASSERT_TRUE(w->qryFuncionario->IsEmpty());
    EXPECT_TRUE(w->dbeEmpresa->isEnabled());
    // The dataset is empty, so typing the company is what starts the insert; the caption and
    // defaults checked below exist only from here on.
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    ASSERT_EQ(w->qryFuncionario->State(), DataSetState::Insert);
    EXPECT_EQ(w->Caption(), "Terceiro: 9611 - TERCEIRO NOVO");
    // The four values are joined and compared at once: "TR" from TIPO, then the other three in the
    // order read. A wrong default in one of them changes the whole string.
    EXPECT_EQ(campo("TIPO") + campo("SITUACAO") + campo("SEXO") + campo("TIPO_CONTA"), "TRAFS");
    // The contractor's own zeros; the employee's other defaults stay.
    for (const char *c : {"VISUALIZA_PEDIDOS_USUARIO", "RECEBE_ADIANTAMENTO_SALARIAL", "RECEBE_HORA_EXTRA",
                          "PERMITE_ALTERAR_DATA_IMPRESSA", "CANCELAR_ORDEM_COMPRA_GADO", "CTE_PERMITIR_FATURAR",
                          "CONTRIBUI_SINDICAL", "PERMITE_INCLUIR_AGENTE"})
        EXPECT_EQ(campo(c), "0") << c;
    EXPECT_EQ(campo("PERMITE_REABRIR_REQ_PRODUTO"), "1");
    EXPECT_EQ(campo("RG_INSCRICAO"), "");   // not copied
    EXPECT_EQ(campo("ENDERECO"), "RUA DOIS");
    digita("REFERENCIA_NUMERICA", QStringLiteral("9611"));
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    // Stored at once: the type, no registration number, the one right the
    // insert still writes, no payroll column of the employee.
    EXPECT_EQ(coluna(9611, "TIPO") + coluna(9611, "CODIGO_RE"), "TR<nulo>");
    EXPECT_EQ(coluna(9611, "PERMITE_REABRIR_REQ_PRODUTO"), "1");
    EXPECT_EQ(coluna(9611, "DIAS_PRIMEIRO_PERIODO") + coluna(9611, "USERNAME"), "<nulo><nulo>");
    // pessoa() writes no role row, so this single link of type 110 comes from the window's own
    // work.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 9611 "
                                   "AND id_tipo_entidade = 110")),
              "1");
    // The company is locked as soon as the row is stored, without the window being opened again.
    EXPECT_FALSE(w->dbeEmpresa->isEnabled());

    // Read again with the entity's id: the company cannot be changed any more.
    db->Commit();
    w = abre(9611);
    EXPECT_EQ(campo("CODIGO_FUNCIONARIO"), "9611");
    EXPECT_FALSE(w->dbeEmpresa->isEnabled());
    EXPECT_EQ(w->Caption(), "Terceiro: 9611 - TERCEIRO NOVO");
}

TEST_F(TerceiroTest, AnActiveEmployeeOfTheCompanyCannotBeItsContractor)
{
    pessoa(9612, "EMPREGADO ATIVO");
    // One person with two employee rows: active ('A') in company 1 and with situation 'D' in
    // company 2. Only the first may block a contractor row.
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome) VALUES (9612, 9612, 1, 'PR', 'A', 'EMPREGADO ATIVO'), "
                           "(961201, 9612, 2, 'PR', 'D', 'EMPREGADO ATIVO')");
    struct Caso {
        const char *empresa;
        bool aceito;
    } casos[] = {{"1", false}, {"2", true}};
    // The window is opened anew for each case, so the refused insert is not carried into the next.
    // Company 2 comes last and leaves janela_ on a stored contractor row, which the Append below
    // builds on.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.empresa);
        abre(9612);
        mensagens.clear();
        digita("CODIGO_EMPRESA", QLatin1String(c.empresa));
        digita("REFERENCIA_NUMERICA", QStringLiteral("9612"));
        EXPECT_EQ(grava(), c.aceito) << mensagens.join(u'|').toStdString();
        if (!c.aceito) {
            // Only the fixed parts of the text are compared. value(0) gives an empty string when
            // no message came, so a missing message fails the check instead of reading outside the
            // list.
            EXPECT_TRUE(mensagens.value(0).startsWith(QStringLiteral("O Funcionário: ")) &&
                        mensagens.value(0).contains(QStringLiteral(" - EMPREGADO ATIVO já cadastrado para empresa 1 - ")))
                << mensagens.value(0).toStdString();
        }
    }
    // A second contractor row in the same company is not refused.
    janela_->qryFuncionario->Append();
    digita("CODIGO_EMPRESA", QStringLiteral("2"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9612"));
    EXPECT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    // Counts the row accepted in the loop and the appended one. The two 'PR' rows are filtered
    // out, and the refused save for company 1 left nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_rh.funcionario WHERE id_entidade = 9612 AND tipo = 'TR'")), "2");
}

TEST_F(TerceiroTest, TheReferenceGeneratorTakesTheLowestFreeNumber)
{
    auto *w = abre(Marcos);
    // Frees the numbers 1 to 9, so the first result does not depend on the references in the demo
    // data.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET referencia_numerica = NULL WHERE referencia_numerica < 10");
    w->SpeedButton2Click(nullptr);
    EXPECT_EQ(campo("REFERENCIA_NUMERICA"), "1");
    pessoa(9613, "REF UM");
    pessoa(9614, "REF DOIS");
    pessoa(9615, "REF QUATRO");
    // Takes 1, 2 and 4 and leaves a gap at 3. A generator that used the highest number plus one
    // would give 5 here.
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, nome, "
                           "referencia_numerica) VALUES (9613, 9613, 1, 'PR', 'REF UM', 1), (9614, 9614, 1, 'PR', 'REF DOIS', 2), "
                           "(9615, 9615, 1, 'PR', 'REF QUATRO', 4)");
    w->SpeedButton2Click(nullptr);
    EXPECT_EQ(campo("REFERENCIA_NUMERICA"), "3");
    // A person keeps one number on the rows of every company: a number used
    // twice is still one number, and 3 is still the free one.
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, nome, "
                           "referencia_numerica) VALUES (9619, 9613, 2, 'PR', 'REF UM', 1)");
    // The stored numbers are now 1, 1, 2 and 4. Matching sorted rows against 1, 2, 3, 4 would
    // already go wrong at the second row, so the generator has to work on distinct numbers.
    w->SpeedButton2Click(nullptr);
    EXPECT_EQ(campo("REFERENCIA_NUMERICA"), "3");
}

TEST_F(TerceiroTest, AVehicleOwnerNeedsHisMothersNameAndIsToldOfMissingReferences)
{
    auto *w = abre(Marcos);
    // The rules below depend on this being true, so the test stops here if the demo data no longer
    // makes him an owner.
    ASSERT_TRUE(w->ProprietarioVeiculo());
    digita("NOME_MAE", QString());
    EXPECT_FALSE(grava());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("É Necessário Informar o Nome da Mãe!")});
    digita("NOME_MAE", QStringLiteral("ROSA DE ALMEIDA"));
    mensagens.clear();
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    // He has a personal reference only: closing tells of the commercial one and closes.
    EXPECT_TRUE(w->Close());
    // A missing reference is only a notice: the save above succeeded and Close returned true in
    // spite of it.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("É Necessário Informar uma Referência do Tipo Comercial na Aba Referências!")});
    // Without any reference both are told.
    w = abre(Marcos);
    w->qryReferencias->First();
    w->btnExcluirReferenciasClick(nullptr);
    EXPECT_TRUE(perguntas.isEmpty()); // deleted without a question
    // The deletion is in the table without a call to grava.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_rh.funcionario_referencia WHERE codigo_funcionario = 7691")), "0");
    mensagens.clear();
    EXPECT_TRUE(w->Close());
    // The comparison covers the order as well: personal first, then commercial. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("É Necessário Informar uma Referência do Tipo Pessoal na Aba Referências!"),
                                      QStringLiteral("É Necessário Informar uma Referência do Tipo Comercial na Aba Referências!")}));

    // The first row of a person without any employee-table row is not held to it.
    testsupport::execAdmin("INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, nome, ativa, "
                           "id_pais) VALUES (9616, 9616, 'F', '529.982.247-25', 'DONO NOVO', 1, 1);"
                           "INSERT INTO kavro_fro.proprietario (id_proprietario, cnpj_cpf) VALUES (9616, '529.982.247-25')");
    // This person has an owner row with the same document number but no employee-table row. No
    // mother's name is typed and the save still succeeds, unlike the one for Marcos above.
    abre(9616);
    mensagens.clear();
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9616"));
    EXPECT_TRUE(grava()) << mensagens.join(u'|').toStdString();
}

TEST_F(TerceiroTest, ARowWithoutFpasTakesItsCompanysAndYesStoresIt)
{
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET id_fpas = NULL WHERE codigo_funcionario = 7691");
    auto *w = abre(Marcos);
    // Filling in the missing FPAS puts the row in Edit on opening, so Close has something to ask
    // about although nobody typed.
    EXPECT_EQ(w->qryFuncionario->State(), DataSetState::Edit);
    EXPECT_EQ(campo("CODIGO_FPAS"), "507");
    // Set before Close, because the question is asked and answered inside that call.
    resposta = ModalResult::Yes;
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Deseja gravar os dados?")});
    // The window shows the code 507 while the table keeps the id, 31.
    EXPECT_EQ(coluna(Marcos, "ID_FPAS"), "31");
}

TEST_F(TerceiroTest, AnInvalidPisIsToldOnLeavingAndRefusedAtTheSave)
{
    auto *w = abre(Marcos);
    // Only the check digit is wrong. The weights 3,2,9,8,7,6,5,4,3,2 over 1204567890 add up to
    // 204; 204 mod 11 is 6, and 11 - 6 gives 5, not 4.
    digita("NUMERO_PIS", QStringLiteral("120.45678.90-4"));
    // The control gets the same text as the field, and the exit handler is then called directly
    // because setText moves no focus.
    w->DBEdit28->setText(QStringLiteral("120.45678.90-4"));
    w->DBEdit28Exit(nullptr);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Número do PIS/PASEP Inválido!")});
    mensagens.clear();
    // The wrong number is still in the row after the exit message, so the save has to check it
    // again by itself.
    EXPECT_FALSE(grava());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Número do PIS/PASEP Inválido!")});
    digita("NUMERO_PIS", QStringLiteral("120.45678.90-5"));
    mensagens.clear();
    EXPECT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(coluna(Marcos, "NUMERO_PIS"), "120.45678.90-5");
}

TEST_F(TerceiroTest, ADismissedContractorClosesWithoutAskingAndDropsChanges)
{
    // The FPAS is set along with the dismissal date, so the window has none to fill in and the CNH
    // typed below is the only change.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET data_demissao = DATE '2026-01-31', id_fpas = 31 "
                           "WHERE codigo_funcionario = 7691");
    auto *w = abre(Marcos);
    digita("CNH", QStringLiteral("999"));
    EXPECT_FALSE(w->B_Grava->Enabled());
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(perguntas.isEmpty());
    // Still the old number: the typed 999 was dropped without a question.
    EXPECT_EQ(coluna(Marcos, "CNH"), "04512345678");
    // Marcos is shared with the other tests, which need him without a dismissal date to edit and
    // save his row.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET data_demissao = NULL WHERE codigo_funcionario = 7691");
}

TEST_F(TerceiroTest, TheEntityWindowOpensItForTheContractorRole)
{
    pessoa(9617, "PELA ENTIDADE");
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
    F_Entidade2_Detalhe->PreparaDetalhe(9617, false);
    F_Entidade2_Detalhe->situacao = QStringLiteral("A");
    F_Entidade2_Detalhe->Show();
    bool aberta = false;
    janela = [&](Form *f) {
        // The hook can be handed other forms too; those are cancelled, and only the contractor
        // window sets the flag.
        auto *w = dynamic_cast<TF_Entidade2_Terceiro *>(f);
        if (!w)
            return ModalResult::Cancel;
        aberta = true;
        EXPECT_EQ(w->qryHistorico->RecordCount(), 0);
        return ModalResult::Cancel;
    };
    // The role has to be marked before the click, since the edit button opens the window of the
    // marked role.
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Terceiro);
    F_Entidade2_Detalhe->bbEditTipoEntidadeClick(nullptr);
    // The check inside the hook would be skipped silently if the window never opened; this flag
    // makes that case fail.
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
}

TEST_F(TerceiroTest, TheBlockHistoryAndReferencesOfTheContractor)
{
    auto *w = abre(Marcos);
    EXPECT_EQ(campo("DESCRICAO_BLOQUEIO"), "Bloqueado");
    ASSERT_EQ(w->qryHistorico->RecordCount(), 2);
    EXPECT_EQ(w->qryHistorico->FieldByName(QStringLiteral("MOTIVO")).AsString(), "Licenciamento vencido");
    EXPECT_EQ(w->qryHistorico->FieldByName(QStringLiteral("SITUACAO")).AsString(), "Bloqueado");
    // A commercial reference added through its window.
    janela = [&](Form *f) {
        if (f != static_cast<Form *>(w->F_Referencias))
            return ModalResult::Cancel;
        Query *r = w->qryReferencias;
        // A new reference starts as personal ("P"), so the commercial type has to be chosen before
        // saving.
        EXPECT_EQ(r->FieldByName(QStringLiteral("REFERENCIA")).AsString(), "P");
        r->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("AGROPECUÁRIA BOA VISTA"));
        r->FieldByName(QStringLiteral("REFERENCIA")).SetAsString(QStringLiteral("C"));
        // Saves from inside the hook, while the reference window is still open; the hook's result
        // then ends it.
        w->F_Referencias->B_Grava->Click();
        return ModalResult::OK;
    };
    w->btnAdicionarReferenciasClick(nullptr);
    // Each entry is the type letter followed by the name, in order of insertion: "P" with JOSÉ
    // ALMEIDA, then "C" with AGROPECUÁRIA BOA VISTA.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(referencia || nome, ',' ORDER BY id_funcionario_referencia) "
                                   "FROM kavro_rh.funcionario_referencia WHERE codigo_funcionario = 7691")),
              "PJOSÉ ALMEIDA,CAGROPECUÁRIA BOA VISTA");
    EXPECT_EQ(w->qryReferencias->RecordCount(), 2);
    w->qryReferencias->Last();
    EXPECT_EQ(w->qryReferencias->FieldByName(QStringLiteral("DESCRICAO_REFERENCIA")).AsString(), "Comercial");
}

TEST_F(TerceiroTest, PhotoSignatureAndPicturesAreStoredAndOpenedSafely)
{
    auto *w = abre(Marcos);
    // The row's photo and signature, written at once.
    arquivos << figura(QStringLiteral("marcos.jpg"), "JPEG");
    // The file was queued in arquivos just before, since the double click asks for it at once. No
    // grava follows, yet the table already holds the name, without its folder.
    w->imgFoto->OnDblClick(w->imgFoto);
    EXPECT_EQ(coluna(Marcos, "NOME_ARQUIVO_FOTO"), "marcos.jpg");
    EXPECT_FALSE(w->imgFoto->pixmap().isNull());
    arquivos << figura(QStringLiteral("assinatura.bmp"), "BMP");
    w->DBImage_Assinatura->OnDblClick(w->DBImage_Assinatura);
    EXPECT_EQ(coluna(Marcos, "ASSINATURA IS NOT NULL"), "true");

    // "Fotos": pictures only, each opened from the private folder by its base name.
    w->PageControl3->SetActivePage(w->TabFotos);
    EXPECT_EQ(w->Q_Fotos->RecordCount(), 0);
    w->imgFotosDblClick(nullptr);
    // With no picture listed, the double click gives a message and has nothing to open.
    EXPECT_EQ(mensagens.last(), "Não há foto a ser exbida, cadastre ao menos uma!");
    arquivos << figura(QStringLiteral("caminhao.bmp"), "BMP");
    w->B_AdicionaArquivoClick(nullptr);
    ASSERT_EQ(w->Q_Fotos->RecordCount(), 1);
    EXPECT_EQ(w->Q_Fotos->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "caminhao.bmp");
    // A stored name with folders (in the window's transaction).
    EXPECT_EQ(valor(QStringLiteral("UPDATE kavro_rh.funcionario_arquivo SET descricao = '../../tmp/caminhao.jpg' "
                                   "WHERE id_funcionario = 7691 RETURNING descricao")),
              "../../tmp/caminhao.jpg");
    w->PageControl3->SetActivePage(w->TabDadosPessoais);
    // The query is closed while another tab is active, so going back to the pictures has to read
    // the changed name instead of the row already loaded.
    w->Q_Fotos->Close();
    w->PageControl3->SetActivePage(w->TabFotos);
    w->imgFotosDblClick(nullptr);
    ASSERT_EQ(abertos.size(), 1);
    // From "../../tmp/caminhao.jpg" only "caminhao.jpg" is kept and joined to the private folder.
    // The ending .jpg, where the added file was a .bmp, shows that the name came from the changed
    // row.
    EXPECT_EQ(abertos[0], QStringLiteral("xdg-open ") + RetornaDiretorioPrivado() + QStringLiteral("caminhao.jpg"));
}

} // namespace
