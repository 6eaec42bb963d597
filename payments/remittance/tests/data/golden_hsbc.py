# Hand-laid expected lines of the HSBC demo batch 2501. Every record of an
# item carries the item's number.
from golden_comum import *

EMPRESA = (33,'445566'),(39,B(14)),(53,'00123'),(58,' '),(59,'000000123456'),(71,'7'),(72,' '),(73,EMP)
lines = [L((1,'399'),(4,'0000'),(8,'0'),(9,B(9)),(18,'2'),(19,CNPJ),*EMPRESA,(103,X('HSBC BANK BRASIL S.A.',30)),
           (133,B(10)),(143,'1'),(144,'17122026'),(152,'103000'),(158,'000061'),(164,'020'),(167,'01600'),(172,'CPG'),
           (175,'Y2K'),(178,B(14)),(192,B(20)),(212,B(29)))]
def HL(n, ts, ff):
    return L((1,'399'),(4,N(n,4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,'020'),(17,' '),(18,'2'),(19,CNPJ),*EMPRESA,
             (103,B(40)),(143,X('RUA DA CONSOLACAO, 1500',30)),(173,B(5)),(178,B(15)),(193,X('SAO PAULO',20)),
             (213,'01301'),(218,'100'),(221,'SP'),(223,'N'),(224,B(17)))
def ab(n, s, seg): return (1,'399'),(4,N(n,4)),(8,'3'),(9,N(s,5)),(14,seg)
def A(n, s, camara, banco, agencia, conta, dv, nome, seu, venc, valor):
    return L(*ab(n,s,'A'),(15,'0'),(16,'00'),(18,X(camara,3)),(21,banco),(24,agencia),(29,' '),(30,conta),(42,dv),
             (43,' '),(44,X(nome,30)),(74,X(seu,16)),(90,B(4)),(94,venc),(102,'R$ '),(105,B(17)),(122,N(valor,13)),
             (135,'N'),(136,B(94)),(230,'0'),(231,B(10)))
def Bs(n, s, tipo, insc, end, bairro, cidade, cep, cepc, uf):
    return L(*ab(n,s,'B'),(15,B(3)),(18,tipo),(19,insc),(33,X(end,30)),(63,B(5)),(68,B(15)),(83,X(bairro,15)),
             (98,X(cidade,20)),(118,cep),(123,cepc),(126,uf),(128,B(113)))
def J(n, barra, venc, nominal, desc, encargos, documento, seu):
    return L(*ab(n,1,'J'),(15,'0'),(16,'00'),(18,barra),(62,X('TRANSPORTES BOA VIAGEM LTDA',30)),(92,venc),(100,B(2)),
             (102,N(nominal,13)),(115,B(2)),(117,N(desc,13)),(130,B(2)),(132,N(encargos,13)),(145,'21122026'),
             (153,B(2)),(155,N(documento,13)),(168,B(2)),(170,Z(13)),(183,X(seu,20)),(203,B(22)),(225,'N'),(226,B(15)))
def TL(n, qt, soma, boletos=False):
    resto = ((42,' '),(43,Z(15)),(58,B(183))) if boletos else ((42,B(199)),)
    return L((1,'399'),(4,N(n,4)),(8,'5'),(9,B(9)),(18,N(qt,6)),(24,B(3)),(27,N(soma,15)),*resto)
AURORA = ('2','44555666000181','AVENIDA BRASIL, 250','CENTRO','CAMPINAS','13010','050','SP')
BOAVIAGEM = ('2','77888999000181','RODOVIA ANHANGUERA KM 25','JARAGUA','SAO PAULO','05145','000','SP')

# Lote 1: credits (01). A title paid three days late with a fine of 10.00:
# 90.00 written (the amount paid less the charges); an HSBC account whose
# two-character check digit goes partly into the account number.
lines.append(HL(1,'20','01'))
lines.append(A(1,1,'000','341','01500','000000023456','7','DISTRIBUIDORA AURORA LTDA','7401','18122026','9000'))
lines.append(Bs(1,1,*AURORA))
lines.append(A(1,2,'000','399','00456','000007788991','2','TRANSPORTES BOA VIAGEM LTDA','7402','21122026','72000'))
lines.append(Bs(1,2,*BOAVIAGEM))
lines.append(TL(1,6,'81000'))
# Lote 2: administrative credit (02): agency, no account, digit "0".
lines.append(HL(2,'20','02'))
lines.append(A(2,1,'700','341','01500','000000000000','0','DISTRIBUIDORA AURORA LTDA','7403','21122026','25000'))
lines.append(Bs(2,1,*AURORA))
lines.append(TL(2,4,'25000'))
# Lote 3: savings (05): no agency.
lines.append(HL(3,'20','05'))
lines.append(A(3,1,'000','341','00000','000000023456','7','DISTRIBUIDORA AURORA LTDA','7404','21122026','13000'))
lines.append(Bs(3,1,*AURORA))
lines.append(TL(3,4,'13000'))
# Lote 4: HSBC slip (30): the rebate 5.00 as discount, nominal 350.00.
lines.append(HL(4,'01','30'))
lines.append(J(4,'39992166700000350001234567890012345000000002','21122026','35000','500','0','35000','7407'))
lines.append(TL(4,3,'35000',boletos=True))
# Lote 5: other bank's slip (31) three days late: fine 2.00 and interest 1.20
# as charges (no discount), nominal 500.00.
lines.append(HL(5,'01','31'))
lines.append(J(5,'23798166400000500003381090000012345600543210','18122026','50000','0','320','50000','7408'))
lines.append(TL(5,3,'50000',boletos=True))
# Lote 6: federal tribute (34): A, B and D with one item number.
lines.append(HL(6,'22','34'))
lines.append(A(6,1,'000','001','00000','000000000000','0','RECEITA FEDERAL DO BRASIL','7406','21122026','120000'))
lines.append(Bs(6,1,'2','98765432000198','ESPLANADA DOS MINISTERIOS','ZONA CIVICO','BRASILIA','70048','900','DF'))
lines.append(L(*ab(6,1,'D'),(15,B(25)),(40,'98765432000198'),(54,'2100'),(58,'122026'),(64,N('120000',15)),(79,Z(15)),
               (94,Z(15)),(109,B(132))))
lines.append(TL(6,5,'120000'))
# Lote 7: salary cheque (07): no agency, account "111111111111-1".
lines.append(HL(7,'30','07'))
lines.append(A(7,1,'000','399','00000','111111111111','1','JOAO DA SILVA ACOUGUE','7405','21122026','185000'))
lines.append(Bs(7,1,'1','00012345678909','RUA DAS FLORES, 12','VILA NOVA','JUNDIAI','13201','000','SP'))
lines.append(TL(7,4,'185000'))
lines.append(L((1,'399'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000007'),(24,'000031'),(30,B(211))))
assert len(lines) == 31
grava('hsbc_lote_2501.REM', lines)
