#pragma once

#include "foundation/forms/U_DetailGrid.h"

class DBGrid;
class RichEdit;

namespace U_eDoc {

class TF_eDoc;

// "Documentos em Contingência EPEC não Autorizados": the NF-e sent in EPEC
// that wait for the state authority. The clerk ticks them and hands them to
// the manager's NF-e resolve ("&Transmitir"), or rebuilds each ticked note
// from its origin first ("&Resolver"); only the ticked notes are resolved.
// The notes handled stay listed (IN-list 2) while the window is open. The
// manager opens it with its contingency button (btnContingenciaClick) and
// must be in F_eDoc.
class TF_eDocContingenciaEPEC : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_eDocContingenciaEPEC(QWidget *Owner = nullptr);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;

    // Reopens the list and its counters.
    void abreLista();
    // 0 clear, 1 select, 2 invert.
    void selecionar(int modo);
    // The ticked notes (rebuilt first with `regerar`) resolved by the
    // manager, its log copied here, then "Processo Concluído".
    void executa(bool regerar);
    // The note and its items rebuilt from their origin in one block
    // (replication mode on while it runs).
    static void regerarNFe(int idNotaFiscal);

    void btnTransmitirClick(QObject *Sender);
    void btnResolverClick(QObject *Sender);
    void btnLocalizaClick(QObject *Sender);

    bool vEnviandoSefaz = false;
    int qtdEnvio = 0;

    Query *Q_Nota;
    DBGrid *cxGrid1;
    RichEdit *RichProgresso;
    Label *lblEnviados, *lblAutorizados, *lblErros;
    SpeedButton *btnTransmitir, *btnResolver, *btnLocaliza, *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;

private:
    TF_eDoc *gerenciador() const;
    void mostraEnviados();
    int total() const;
};

} // namespace U_eDoc

extern U_eDoc::TF_eDocContingenciaEPEC *F_eDocContingenciaEPEC;
