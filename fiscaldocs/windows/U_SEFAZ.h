#pragma once

#include "fiscaldocs/windows/RegrasJanelasEdoc.h"
#include "foundation/ConsultaSefaz.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class QRadioButton;
class TF_CEP;

namespace U_SEFAZ {

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

// "Consulta Cadastro": the state taxpayer registry asked for a CNPJ through
// the document gateway's registry operation (nfe/conscad, Basic
// authentication, no cookie, 12 s), each answer kept a day in
// KAVRO.CACHE_CADASTRO. The class keeps the product's name, scoped by its
// unit, since TF_SEFAZ in the global namespace is the interface the entity
// window sees (foundation/ConsultaSefaz.h).
//
// ConsultaCNPJ asks without a window; ConsultaNovoCNPJ shows the window: the
// clerk picks the state, "&Prosseguir" queries, the registration's postal
// code is checked with TF_CEP and "C&onfirmar" takes the registry's address
// or the postal code's.
class TF_SEFAZ : public Form, public ::TF_SEFAZ
{
    Q_OBJECT
public:
    explicit TF_SEFAZ(QWidget *Owner = nullptr);
    ~TF_SEFAZ() override;

    int ConsultaCNPJ(const QString &CNPJ, const QString &UF, double CodigoEmpresa) override;
    int ConsultaNovoCNPJ(const QString &CNPJ, double CodigoEmpresa) override;

    // Clears XMLCadastro and sets the result to -1.
    void Inicializa(double CodigoEmpresa = 0);
    QString NomeDocumento() const;
    int Resultado() const { return _Resultado; }

    void FormShow(QObject *Sender) override;
    void cxButton1Click(QObject *Sender);
    void b_confirmarClick(QObject *Sender);

    Label *LTipoDocumento;
    Edit *edDocumento;
    ComboBox *cmbUF;
    Label *LProgresso;
    Panel *Panel1;
    Label *L_nome;
    QRadioButton *R_endereco1;
    QRadioButton *R_endereco2;
    Label *L_cep;
    SpeedButton *cxButton1;
    SpeedButton *b_confirmar;
    SpeedButton *b_sair;

private:
    // The registry query of both entries into `x`.
    void consultaRegistro(const QString &CNPJ, const QString &UF, TXMLCadastro &x);
    // Fills XMLCadastro from one infCad block (the labels too).
    void preencheBloco(const CadastroLido::Bloco &b, const QString &cStat);
    void progresso(const QString &texto);

    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    QString _Documento;
    int _Resultado = -1;
    TF_CEP *_F_CEP = nullptr;
};

} // namespace U_SEFAZ

extern U_SEFAZ::TF_SEFAZ *F_SEFAZ;
