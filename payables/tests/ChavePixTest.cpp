// PIX keys: the key editor's rules, and through the modality window's bank
// pages the typing filter, the type switch, the checks on leaving, the key
// stored as typed and copied to the supplier; and the tax pages' INSS
// payment code and Unibanco's GPS codes.
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/ChavePix.h"
#include "payables/tests/ModalidadeTituloPagarTeste.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Literals in this source are UTF-8, so accented text such as "Não" has to go through fromUtf8 to
// compare equal with what the windows show.
QString S(const char *t) { return QString::fromUtf8(t); }

TEST(ChavePix, LimitesTeclasChecagemEFormaGuardada)
{
    // The limits fit the longest form of each key: "+55" plus 11 digits makes 14 for a telephone,
    // and a punctuated CPF or a bare CNPJ is also 14. A random key has 36 characters and fits in
    // 40, the limit that types 3, 4 and -1 (no type chosen) share.
    EXPECT_EQ((std::vector<int>{LimiteChavePix(0), LimiteChavePix(1), LimiteChavePix(2), LimiteChavePix(3),
                                LimiteChavePix(4), LimiteChavePix(-1)}),
              (std::vector<int>{14, 77, 14, 40, 40, 40}));
    // QChar(8) is Backspace, which has to pass the digit filter or a mistyped telephone could not
    // be corrected. The "+" is refused for type 0 because the editor supplies the prefix itself.
    // Type 2 refuses "." when typed, although a punctuated CPF that arrives whole is accepted by
    // the check further down.
    const struct {
        int tipo;
        QChar tecla;
        bool aceita;
    } teclas[] = {{0, u'5', true}, {0, u'a', false}, {0, QChar(8), true}, {0, u'+', false}, {2, u'.', false},
                  {2, u'9', true}, {1, u'@', true}, {3, u'-', true}, {-1, u'x', true}};
    for (const auto &t : teclas)
        EXPECT_EQ(TeclaAceitaChavePix(t.tipo, t.tecla), t.aceita) << t.tipo << " " << int(t.tecla.unicode());
    // The prefix is due only for a telephone that does not have it yet. Without the second case a
    // text already starting with "+55" would be given another one.
    EXPECT_TRUE(PrefixaTelefone(0, S("5")));
    EXPECT_FALSE(PrefixaTelefone(0, S("+55")));
    EXPECT_FALSE(PrefixaTelefone(2, S("5")));

    const QString email = S("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
    const QString cpf = S("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
    // In mensagem, "email" and "cpf" are tags for the two long texts above, and "" means that the
    // key is accepted. A null guardada marks a refused key, for which no stored form is compared.
    // Of the accepted samples only the one of type 4 changes when stored: it becomes upper case.
    const struct {
        int tipo;
        const char *chave, *mensagem, *guardada;
    } chaves[] = {
        {1, "a@b", "", "a@b"},
        {1, "Pagamentos@Aurora.com.br", "", "Pagamentos@Aurora.com.br"},
        {1, "pagamentos.aurora.com.br", "email", nullptr},
        {2, "123.456.789-09", "", "123.456.789-09"}, // punctuated CPF: 14 characters
        {2, "12345678909", "", "12345678909"},
        {2, "123456789", "cpf", nullptr},
        {0, "11987654321", "", "11987654321"}, // pasted without "+55": no check
        {3, "a1b2c3d4-e5f6-4711-8899-aabbccddeeff", "", "a1b2c3d4-e5f6-4711-8899-aabbccddeeff"},
        {4, "ag 0912 cc 45678-9", "", "AG 0912 CC 45678-9"},
        {1, "", "", ""},
    };
    for (const auto &c : chaves) {
        const QString m = ChecaChavePix(c.tipo, S(c.chave));
        // An empty tag ends in QString(), and Qt compares a null string equal to an empty one, so
        // the check may return either for "no message".
        EXPECT_EQ(m, qstrcmp(c.mensagem, "email") == 0 ? email : qstrcmp(c.mensagem, "cpf") == 0 ? cpf : QString()) << c.chave;
        if (c.guardada) {
            EXPECT_EQ(NormalizaChavePix(c.tipo, S(c.chave)), S(c.guardada)) << c.chave;
        }
    }
}

// Fixture for working the modality window's bank pages from code. Its helpers put a value in place
// and then run the handler that a user's action would set off, because writing a field or an index
// from code is not the same as leaving an editor or clicking. The tests use them inside the window
// callbacks, copy what they see into locals and compare afterwards.
class PaginasDeBancoTest : public ModalidadeTituloPagarTest
{
protected:
    // Looks the dataset up through the detail window at each call, so no reference to it is kept
    // from one opening of the window to the next.
    DataSet &m() const { return *detalhe()->Q_Titulo_Modalidade; }
    // findChild searches all levels below PageControl1, whether or not the page is showing, and
    // matches both the object name and the type T or a class derived from it. It gives nullptr
    // when nothing matches, and several callers use the result at once, so a control renamed in
    // the form must be renamed here too.
    template <class T = QWidget>
    T *controle(const char *nome) const
    {
        return modalidade()->PageControl1->findChild<T *>(QString::fromLatin1(nome));
    }
    // Itaú's "PIX TRANSFERÊNCIA" chosen on a new row.
    void itauPix()
    {
        // Writing the field moves no focus, so the bank editor's exit handler is called by hand to
        // make the window react to bank 341.
        m().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(341);
        modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
        auto *c = controle<QComboBox>("dbFormaLancamentoItau");
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is emitted explicitly. The 21 is a position in the combo's list: inserting or
        // reordering entries before it would select another form.
        c->setCurrentIndex(21);
        emit c->activated(21);
    }
    // Chooses a key type by its position: 0 telephone, 1 e-mail, 2 CPF/CNPJ, 3 random key, 4 bank
    // details. The click handler is what empties the old key, so a test must choose the type
    // before it gives the key.
    void tipo(int i)
    {
        auto *r = controle<RadioGroup>("cxTipoChave");
        r->SetItemIndex(i);
        Application::RunHandler(r, [r] { r->OnClick(r); });
    }
    // The key typed as a paste and the editor left.
    void chave(const QString &texto)
    {
        // setPlainText sends no key events, so characters that the typing filter refuses still get
        // in and it is left to the exit handler to judge them. The text is committed before that
        // handler runs, in the order of a user leaving the editor.
        auto *memo = controle<DBMemo>("memoChave");
        memo->setPlainText(texto);
        memo->CommitText();
        Application::RunHandler(memo, [memo] { memo->OnExit(memo); });
    }
};

// Itaú: the PIX form opens its page with the service "Fornecedores"; a
// telephone typed gets "+55" (letters refused, Backspace after one digit
// leaves the prefix); choosing a type empties the key; leaving checks an
// e-mail and a CPF/CNPJ.
TEST_F(PaginasDeBancoTest, ChaveDigitadaNaPaginaDoItau)
{
    QString pagina, telefone, retrocesso, trocaDeTipo, forma, servico, cpf;
    QStringList vistas;
    novaLinhaPelaJanela([&] {
        itauPix();
        pagina = controle<PageControl>("pgFormaLancItau")->currentWidget()->objectName();
        forma = m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
        servico = m().FieldByName(QStringLiteral("FINALIDADE_DOC")).AsString();
        // A key is put in the field first so that the emptying done by the change of type can be
        // seen; on a new row the field might be empty anyway.
        m().FieldByName(QStringLiteral("CHAVE_PIX")).SetAsString(QStringLiteral("alguma@chave"));
        tipo(0);
        trocaDeTipo = m().FieldByName(QStringLiteral("CHAVE_PIX")).AsString();
        auto *memo = controle<QPlainTextEdit>("memoChave");
        memo->clear();
        // Fourteen characters are typed: the "a" is dropped, leaving 13 digits, and "+55" takes
        // three of the 14 places. Eleven digits fit, 11987654321, and the final "99" is lost.
        QTest::keyClicks(memo, QStringLiteral("11a98765432199"));
        telefone = memo->toPlainText();
        memo->clear();
        // The digit 5 first gives "+555"; Backspace then removes just that digit.
        QTest::keyClick(memo, Qt::Key_5);
        QTest::keyClick(memo, Qt::Key_Backspace);
        retrocesso = memo->toPlainText();

        // Earlier steps may have left messages, so the list is emptied here and vistas counts only
        // the refusals that follow.
        mensagens.clear();
        tipo(1);
        chave(S("pagamentos.aurora.com.br"));
        tipo(2);
        // Ten characters with the punctuation, neither 11 nor 14, so it is refused on leaving.
        chave(S("123.456.78"));
        // A punctuated CNPJ pasted is kept whole and refused, not cut to 14.
        chave(S("11.222.333/0001-81"));
        vistas = mensagens;
        // Punctuation counts towards the length: this CPF has 11 digits but 14 characters, and it
        // is stored with its dots and hyphen.
        chave(S("123.456.789-09"));
        cpf = m().FieldByName(QStringLiteral("CHAVE_PIX")).AsString();
    });
    EXPECT_EQ(pagina, S("tbPIX"));
    EXPECT_EQ(forma, S("45"));
    EXPECT_EQ(servico, S("20"));
    EXPECT_EQ(trocaDeTipo, QString());
    EXPECT_EQ(telefone, S("+5511987654321"));
    EXPECT_EQ(retrocesso, S("+55"));
    // Expected twice, for the 10-character text and for the 18-character CNPJ. Had the latter been
    // cut to 14 it would read "11.222.333/000", a length that the check accepts, and the second
    // message would be absent.
    const QString cpfCnpj = S("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
    EXPECT_EQ(vistas, (QStringList{S("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."), cpfCnpj, cpfCnpj}));
    EXPECT_EQ(cpf, S("123.456.789-09"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A row saved for each key type keeps its key as typed: e-mail and random
// keys in their own case, the others as they stand.
TEST_F(PaginasDeBancoTest, ChaveGravadaComoDigitada)
{
    // The capital P of the e-mail and the lower-case letters of the random key would both show up
    // a change of case on the way to the table.
    const struct {
        int tipo;
        const char *chave;
    } casos[] = {{0, "+5511987654321"},
                 {1, "Pagamentos@aurora.com.br"},
                 {2, "11222333000181"},
                 {3, "a1b2c3d4-e5f6-4711-8899-aabbccddeeff"}};
    for (const auto &c : casos) {
        // The row saved in the previous round is removed first, so that the SELECT below finds
        // just the row of the current key type.
        testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 55001");
        QStringList vistas;
        novaLinhaPelaJanela([&] {
            itauPix();
            tipo(c.tipo);
            chave(S(c.chave));
            m().FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).SetAsString(QStringLiteral("J"));
            m().FieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).SetAsString(QStringLiteral("11.222.333/0001-81"));
            // Choosing the type and leaving the editor may also show messages; clearing here
            // leaves in vistas what the save itself reports.
            mensagens.clear();
            modalidade()->B_Grava->Click();
            vistas = mensagens;
        });
        EXPECT_TRUE(vistas.isEmpty()) << vistas.join(u'|').toStdString();
        // The type is stored as two digits, one above its position in the group: position 0
        // becomes "01" and position 3 becomes "04".
        EXPECT_EQ(valor(QStringLiteral("SELECT tipo_chave || '|' || chave_pix FROM kavro_fin.titulo_pagar_modalidade"
                                       " WHERE sequencial_titulo_pagar = 55001")),
                  QStringLiteral("0%1|").arg(c.tipo + 1) + S(c.chave));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "&Atualizar Fornecedor" on a PIX row checks the key first and copies it,
// as typed, to the supplier; a key that fails its check copies nothing.
TEST_F(PaginasDeBancoTest, ChaveCopiadaAoFornecedor)
{
    // Supplier 10 is shared data that this test changes, so its key is noted here and put back at
    // the end. A "-" stands for NULL, which would otherwise make the whole concatenation NULL.
    const QString antes = valor(QStringLiteral("SELECT coalesce(tipo_chave, '-') || '|' || coalesce(chave_pix, '-')"
                                               " FROM kavro_mat.fornecedor WHERE codigo_fornecedor = 10"));
    QStringList recusa;
    QString depoisDaRecusa;
    perguntas = {ModalResult::Yes, ModalResult::Yes};
    novaLinhaPelaJanela([&] {
        itauPix();
        tipo(1);
        // Written straight to the field, the key does not pass through the editor's exit check, so
        // any refusal has to come from the button's own check.
        m().FieldByName(QStringLiteral("CHAVE_PIX")).SetAsString(QStringLiteral("pagamentos.aurora.com.br"));
        mensagens.clear();
        modalidade()->B_AtualizaCadForn->Click();
        recusa = mensagens;
        // Read between the two clicks: after the second one the supplier holds the good key, and a
        // wrong copy made by the first could no longer be seen.
        depoisDaRecusa = valor(QStringLiteral("SELECT coalesce(tipo_chave, '-') || '|' || coalesce(chave_pix, '-')"
                                              " FROM kavro_mat.fornecedor WHERE codigo_fornecedor = 10"));
        m().FieldByName(QStringLiteral("CHAVE_PIX")).SetAsString(QStringLiteral("Pagamentos@Aurora.com.br"));
        modalidade()->B_AtualizaCadForn->Click();
    });
    // mid(1) leaves the first recorded message out of the comparison. What must follow is the
    // reason for the refusal and then the general notice that the supplier was not updated, in
    // that order.
    EXPECT_EQ(recusa.mid(1), (QStringList{S("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."),
                                          S("Não foi possível atualizar os dados no cad. do forncedor!")}));
    EXPECT_EQ(depoisDaRecusa, antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT tipo_chave || '|' || chave_pix FROM kavro_mat.fornecedor"
                                   " WHERE codigo_fornecedor = 10")),
              S("02|Pagamentos@Aurora.com.br"));
    // The first part is the type and the second the key, and NULLIF turns "-" back into NULL. The
    // EXPECT checks above do not end the test when they fail, so the supplier is restored even
    // after a wrong comparison.
    const QStringList partes = antes.split(u'|');
    testsupport::execAdmin(QStringLiteral("UPDATE kavro_mat.fornecedor SET tipo_chave = NULLIF('%1', '-'),"
                                          " chave_pix = NULLIF('%2', '-') WHERE codigo_fornecedor = 10")
                               .arg(partes[0], partes[1])
                               .toStdString());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Banrisul: the clearing chamber's PIX choice is refused for a form other
// than "45" (the key cleared); with "45" it opens the key panel, and a key
// type locks the bank-account editors while "Dados Bancários" keeps them.
TEST_F(PaginasDeBancoTest, ChaveDoBanrisul)
{
    // The row starts with form "01" and with a key already filled in, so that both the refusal and
    // the clearing of the key and its type have something to act on.
    linha(55071, "41", "01", 100, "UPDATE kavro_fin.titulo_pagar_modalidade SET tipo_chave = '02',"
                                  " chave_pix = 'a@b.com' WHERE id_titulo_pagar_modalidade = 55071;");
    QStringList vistas;
    QString chaveLimpa;
    // Each flag starts at the opposite of what is expected below, so a callback that never ran
    // could not pass for a success.
    bool painel = false, agenciaCpf = false, agenciaDados = true, botaoCpf = true;
    modificaLinha([&] {
        auto *camara = modalidade()->rgpBanrisulCamaraCompensacao;
        mensagens.clear();
        camara->SetItemIndex(2);
        Application::RunHandler(camara, [camara] { camara->OnClick(camara); });
        vistas = mensagens;
        chaveLimpa = m().FieldByName(QStringLiteral("CHAVE_PIX")).AsString() + u'|' +
                     m().FieldByName(QStringLiteral("TIPO_CHAVE")).AsString();
        // Only the payment form changes before the same handler runs again; the chamber's choice
        // is not set a second time, so the form alone decides between refusal and an open panel.
        m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("45"));
        Application::RunHandler(camara, [camara] { camara->OnClick(camara); });
        painel = modalidade()->pnlBanrisulPix->isEnabled();
        auto *tipoChave = modalidade()->ckb_Banrisul_tipo_chave_pix;
        const auto escolhe = [&](int i) {
            tipoChave->SetItemIndex(i);
            Application::RunHandler(tipoChave, [tipoChave] { tipoChave->OnClick(tipoChave); });
        };
        // CPF/CNPJ comes first and locks the editors, then position 4, "Dados Bancários", has to
        // unlock them. In the other order a lock that never opens again would go unnoticed.
        escolhe(2);
        agenciaCpf = controle<QLineEdit>("edtBanrisulAgenciaFornecedor")->isReadOnly();
        botaoCpf = controle("btnBanrisulBancoFornecedor")->isEnabled();
        escolhe(4);
        agenciaDados = controle<QLineEdit>("edtBanrisulAgenciaFornecedor")->isReadOnly();
    });
    EXPECT_EQ(vistas, QStringList{S("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"")});
    EXPECT_EQ(chaveLimpa, S("|"));
    EXPECT_TRUE(painel);
    EXPECT_TRUE(agenciaCpf);
    EXPECT_FALSE(botaoCpf);
    EXPECT_FALSE(agenciaDados);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The INSS payment code of the tax pages (and of HSBC's credit page): a
// known code stores its parameter, an unknown one says so and clears it, an
// empty code or 0 clears it too.
TEST_F(PaginasDeBancoTest, CodigoPagamentoInssPorPagina)
{
    // Each bank has its own editor for the code, but the code, parameter and description go to the
    // same fields of the row, so one sequence and one expected list serve the four pages.
    const struct {
        int banco;
        const char *codigo, *editor;
    } paginas[] = {{399, "01", "DBEdit11"},
                   {341, "16", "dbtCodigoPagamentoItau"},
                   {756, "16", "Edt_CodigoPagamentoSicoob"},
                   {41, "16", "edtBanrisulTributoCodPagamento"}};
    for (const auto &p : paginas) {
        QStringList r;
        novaLinhaPelaJanela([&] {
            m().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(p.banco);
            modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
            m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(S(p.codigo));
            modalidade()->AjustaLeiauteModalidade();
            auto *editor = controle<Edit>(p.editor);
            // Puts a code in the field, or clears it for a null QVariant, and runs the editor's
            // exit handler. The result is noted as "id|description|messages", so "||" means that
            // the parameter was cleared without a message.
            const auto sai = [&](const QVariant &codigo) {
                Field &f = m().FieldByName(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"));
                codigo.isNull() ? f.Clear() : f.SetAsInteger(codigo.toInt());
                mensagens.clear();
                Application::RunHandler(editor, [editor] { editor->OnExit(editor); });
                r << m().FieldByName(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS")).AsString() + u'|' +
                         m().FieldByName(QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS")).AsString() + u'|' +
                         mensagens.join(u'|');
            };
            // A failed ASSERT inside a lambda leaves only the lambda. It keeps the calls below
            // from using a null editor, and the comparison after the callback then fails as well
            // because r is still empty.
            ASSERT_NE(editor, nullptr) << p.editor;
            // A known code goes before each case that must clear: 2100 before 9999, 2003 before 0
            // and again before the empty code. Otherwise the fields would be blank already and the
            // clearing would prove nothing.
            sai(2100);
            sai(9999);
            sai(2003);
            sai(0);
            sai(2003);
            sai(QVariant());
        });
        EXPECT_EQ(r, (QStringList{S("1|Empresas em Geral - CNPJ|"), S("||Atenção! \rCódigo de Pagamento não localizado!"),
                                  S("2|Empresas optantes pelo SIMPLES - CNPJ|"), S("||"),
                                  S("2|Empresas optantes pelo SIMPLES - CNPJ|"), S("||")}))
            << p.editor;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The contributor's "CNPJ" stores the code of the page's set: '1' on Banco
// do Brasil's tax page, '2' on Itaú's, '1' again on Itaú's vehicle-tax page;
// the service type's first choice is '14' (set A) or '22' (set B); a name
// typed on a tax page is upper case.
TEST_F(PaginasDeBancoTest, ContribuintePorPaginaEMaiusculas)
{
    // The pages are visited in turn on one and the same row, so each round also has to replace the
    // contributor code left by the one before.
    const struct {
        int banco;
        const char *codigo, *grupo;
    } paginas[] = {{1, "16", "rgTipoContribuinteBB"}, {341, "16", "rgTipoContribuinteItau"},
                   {341, "25", "rgTipoContribuinteItauIpva"}, {237, "27", "rgTipoContribuinteBradescoIpva"}};
    QStringList codigos;
    QString nome;
    novaLinhaPelaJanela([&] {
        for (const auto &p : paginas) {
            m().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(p.banco);
            modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
            m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(S(p.codigo));
            modalidade()->AjustaLeiauteModalidade();
            auto *grupo = controle<DBRadioGroup>(p.grupo);
            ASSERT_NE(grupo, nullptr) << p.grupo;
            grupo->findChildren<QRadioButton *>().at(0)->click();
            codigos << m().FieldByName(QStringLiteral("TIPO_CONTRIBUINTE")).AsString();
            // The service type's first choice: set A ('14') or set B ('22').
            if (auto *servico = modalidade()->PageControl1->findChild<DBRadioGroup *>(
                    QStringLiteral("pnlTipoServicoTributo%1_FINALIDADE_DOC").arg(p.banco == 1 ? S("BB") : S("Itau")));
                servico && qstrcmp(p.codigo, "16") == 0) {
                // Taken only for form "16". Banks other than 1 are given Itaú's group name, and
                // findChild does not care which page is showing, so without that condition the
                // rounds for "25" and "27" could also add a service code.
                servico->findChildren<QRadioButton *>().at(0)->click();
                codigos << m().FieldByName(QStringLiteral("FINALIDADE_DOC")).AsString();
            }
        }
        // The last round left the window on bank 237, but the editor is found by name and
        // keyClicks sends the keys directly to it. The text is sent in lower case, so the capitals
        // read from the field come from the window.
        auto *edit = controle<DBEdit>("dbeNomeContribuinteItau");
        QTest::keyClicks(edit, QStringLiteral("auto posto"));
        edit->CommitText();
        nome = m().FieldByName(QStringLiteral("NOME_CONTRIBUINTE")).AsString();
    });
    // The two rounds with form "16" give a contributor code and a service code each, "1", "14" and
    // "2", "22"; the two vehicle-tax rounds give one code each.
    EXPECT_EQ(codigos, (QStringList{S("1"), S("14"), S("2"), S("22"), S("1"), S("1")}));
    EXPECT_EQ(nome, S("AUTO POSTO"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Unibanco's GPS codes: the list offered (76 codes by document type); the
// revenue-code look-up fills the revenue code only, the document-type
// look-up the document type only (2100 → '3'); F3 opens a look-up only
// while its button shows; a cancelled look-up changes nothing.
TEST_F(PaginasDeBancoTest, CodigosGpsDoUnibanco)
{
    // Flattened below to entries such as "3:2100" and compared as a list, so the order counts as
    // well: by document type, then by code. The space that ends the first literal of type 3 keeps
    // 5045 and 5053 apart when the string is split.
    const std::pair<const char *, const char *> porTipo[] = {
        {"1", "1201 3204 4006 6440"},
        {"2", "6009 6106 6203 6300 8001 8109 8133 8141 8150 8168 8176 8206 8257"},
        {"3", "2003 2011 2020 2100 2119 2305 2402 2437 2445 2500 2607 2615 2631 2640 2909 2917 3000 4103 4316 5037 5045 "
              "5053 5061 5088 5096 5100 5118 5126 5134 6408"},
        {"6", "2208 2216 2321 2429 2658 2682 2704 2712 2801 2810 3107 6432"},
        {"7", "1007 1104 1120 1147 1406 1457 1503 1554 1600 1651 1708 6467"},
        {"8", "6459 9008 9016"},
        {"9", "4200 4308"}};
    QStringList esperada;
    for (const auto &[tipo, codigos] : porTipo)
        for (const QString &c : S(codigos).split(u' '))
            esperada << S(tipo) + u':' + c;

    // The look-up form is a global that may not exist yet. It is needed before the window opens,
    // because the callback recognises the look-up by comparing pointers with it.
    if (!TF_PesquisaGlobal)
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
    QStringList oferecida;
    QString descricao2100;
    int aberturas = 0;
    bool cancela = false;
    // Plays the user in the look-up window. Each opening is counted and its rows are read afresh,
    // so the list compared at the end is that of the last opening. With cancela set it returns
    // before any row is chosen; otherwise the form's own OK button makes the choice.
    const auto escolhe2100 = [&] {
        ++aberturas;
        Query &q = *TF_PesquisaGlobal->Query;
        oferecida.clear();
        for (q.First(); !q.Eof(); q.Next())
            oferecida << q.FieldByName(S("Tipo documento")).AsString() + u':' + q.FieldByName(S("Código")).AsString();
        if (cancela)
            return ModalResult::Cancel;
        EXPECT_TRUE(q.Locate(S("Código"), Variant(2100.0)));
        descricao2100 = q.FieldByName(S("Descrição")).AsString();
        TF_PesquisaGlobal->B_OK->Click();
        return ModalResult::None;
    };
    QStringList r; // revenue code | document type after each step
    const auto estado = [&] {
        r << m().FieldByName(QStringLiteral("CODIGO_RECEITA_TRIBUTO")).AsString() + u'|' +
                 m().FieldByName(QStringLiteral("TIPO_DOCUMENTO")).AsString();
    };
    edita(Titulo, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->TabSheet4);
        detalhe()->SpeedButton1->Click();
        detalhe()->Cancela();
    },
          [&](Form *w) {
              // The callback is entered again for each window that opens: F3 or a button pressed
              // in the modality steps below brings up the look-up, which lands here while those
              // steps are still waiting. A window that is neither of the two is cancelled.
              if (w == TF_PesquisaGlobal)
                  return escolhe2100();
              if (w != modalidade())
                  return ModalResult::Cancel;
              m().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(409);
              modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
              const auto f3 = [&](const char *editor) {
                  auto *e = controle<DBEdit>(editor);
                  EXPECT_NE(e, nullptr) << editor;
                  if (e)
                      QTest::keyClick(e, Qt::Key_F3);
              };
              // DARF Simples: the GPS revenue look-up is hidden.
              m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(S("05"));
              modalidade()->AjustaLeiauteModalidade();
              f3("dbeCodReceitaUnb");
              // Records the number of openings so far; "0" shows that F3 did nothing for this
              // form.
              r << QString::number(aberturas);
              // GPS.
              m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(S("07"));
              modalidade()->AjustaLeiauteModalidade();
              // Type "7" does not belong to code 2100, which is listed under "3". Finding "2100|7"
              // afterwards shows that the revenue look-up left the document type alone.
              m().FieldByName(QStringLiteral("TIPO_DOCUMENTO")).SetAsString(S("7"));
              f3("dbeCodReceitaUnb");
              estado();
              // The reverse case: choosing 2100 in the document-type look-up must bring "3" and
              // keep 1007, giving "1007|3".
              m().FieldByName(QStringLiteral("CODIGO_RECEITA_TRIBUTO")).SetAsString(S("1007"));
              f3("dbeTipoDocUnb");
              estado();
              // From here both look-ups open and are cancelled, so the state has to stay "1007|3"
              // while the count goes from 2 to 4.
              cancela = true;
              controle<SpeedButton>("psqCodPagGPSUnb")->Click();
              controle<SpeedButton>("psqTipoDocUnb")->Click();
              estado();
              r << QString::number(aberturas);
              return ModalResult::OK;
          });
    // The global is set to null before the form is freed, so no later test meets a pointer to a
    // destroyed form; the test above for a missing form then creates a new one.
    std::exchange(TF_PesquisaGlobal, nullptr)->Free();
    EXPECT_EQ(oferecida, esperada);
    EXPECT_EQ(descricao2100, S("Empresas em Geral CNPJ"));
    EXPECT_EQ(r, (QStringList{S("0"), S("2100|7"), S("1007|3"), S("1007|3"), S("4")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
